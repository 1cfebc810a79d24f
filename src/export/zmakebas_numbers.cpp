#include "export/zmakebas_numbers.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace zmb {

namespace {

constexpr double kLargestInteger = 65535;
constexpr int kLowestExponent = -128;
constexpr int kHighestExponent = 127;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexDigit(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

NumberBytes integerForm(double magnitude) {
    const auto n = static_cast<unsigned>(magnitude);
    return {0, 0, static_cast<u8>(n & 0xFF), static_cast<u8>(n >> 8), 0};
}

// The floating form of a positive finite value, nullopt out of range.
std::optional<NumberBytes> floatingForm(double magnitude) {
    int exponent = 0;
    // frexp gives the mantissa in [0.5, 1) exactly as halving or doubling
    // until it lies there does.
    const double mantissa = std::frexp(magnitude, &exponent);
    if (exponent < kLowestExponent || exponent > kHighestExponent) return std::nullopt;
    // Scaling by 2^32 is exact: the whole part is the first 32 bits, the
    // rest tells the 33rd.
    const double scaled = std::ldexp(mantissa, 32);
    const double top = std::floor(scaled);
    auto bits = static_cast<std::uint32_t>(top);
    if (scaled - top >= 0.5 && bits != 0xFFFFFFFFu) ++bits;
    bits &= 0x7FFFFFFFu;
    return NumberBytes{static_cast<u8>(exponent + 128), static_cast<u8>(bits >> 24), static_cast<u8>(bits >> 16),
                       static_cast<u8>(bits >> 8), static_cast<u8>(bits)};
}

}  // namespace

std::optional<NumberBytes> numberBytes(double value) {
    // zmakebas halves an infinity for ever and never writes anything.
    if (!std::isfinite(value)) return std::nullopt;
    const double magnitude = std::fabs(value);
    if (magnitude <= kLargestInteger && magnitude == std::floor(magnitude)) return integerForm(magnitude);
    return floatingForm(magnitude);
}

std::optional<NumberRead> readNumber(std::string_view text) {
    const bool starts = !text.empty() && (isDigit(text[0]) || (text[0] == '.' && text.size() > 1 && isDigit(text[1])));
    if (!starts) return std::nullopt;
    // The C library's own reader, as zmakebas uses it: it takes the same
    // characters and rounds to the same double (the program sets only
    // LC_CTYPE, so the decimal point is the C locale's).
    const std::string copy(text);
    char* stop = nullptr;
    const double value = std::strtod(copy.c_str(), &stop);
    return NumberRead{static_cast<std::size_t>(stop - copy.c_str()), value};
}

std::optional<NumberRead> readBinNumber(std::string_view text) {
    std::size_t i = text.find_first_not_of(" \t");
    if (i == std::string_view::npos || (text[i] != '0' && text[i] != '1')) return std::nullopt;
    // zmakebas sums in an unsigned long, which wraps past 64 bits.
    std::uint64_t value = 0;
    if (i + 1 < text.size() && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        if (i + 2 >= text.size() || hexDigit(text[i + 2]) < 0) return std::nullopt;
        for (i += 2; i < text.size() && hexDigit(text[i]) >= 0; ++i) value = value * 16 + hexDigit(text[i]);
    } else {
        for (; i < text.size() && (text[i] == '0' || text[i] == '1'); ++i) value = value * 2 + (text[i] - '0');
    }
    return NumberRead{i, static_cast<double>(value)};
}

}  // namespace zmb
