#include "basic/numbers.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// 2^e for the normal range of doubles (-1022 to 1023), made from its bits.
double twoToThe(int e) { return std::bit_cast<double>(static_cast<std::uint64_t>(e + 1023) << 52); }

// The largest magnitude five bytes hold is just below 2^127, the smallest
// non-zero one 2^-128.
const double kTooBig = twoToThe(127);
const double kTooSmall = twoToThe(-128);

// What the grammar check learns of a literal: whether any digit is not 0,
// and the power of ten of the first that is not, exponent included.
struct LiteralShape {
    bool zero = true;
    long order = 0;
};

// Reads the digits before the point from `i`: the order is one less than
// the count of digits from the first significant one on. Returns how many
// digits it read.
std::size_t scanWholeDigits(std::string_view text, std::size_t& i, LiteralShape& shape) {
    const std::size_t first = i;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        if (!shape.zero) {
            ++shape.order;
        } else if (text[i] != '0') {
            shape.zero = false;
            shape.order = 0;
        }
    }
    return i - first;
}

// Reads the digits behind the point from `i`: when none before was
// significant, the first that is fixes the order (-1 for the first place).
std::size_t scanFractionDigits(std::string_view text, std::size_t& i, LiteralShape& shape) {
    const std::size_t first = i;
    for (long place = -1; i < text.size() && isDigit(text[i]); ++i, --place) {
        if (shape.zero && text[i] != '0') {
            shape.zero = false;
            shape.order = place;
        }
    }
    return i - first;
}

// The exponent part from `i` (just behind the E), capped far beyond any
// exponent that matters; nullopt without a digit.
std::optional<long> scanExponent(std::string_view text, std::size_t& i) {
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    const std::size_t first = i;
    long exponent = 0;
    for (; i < text.size() && isDigit(text[i]); ++i)
        if (exponent < 100000) exponent = exponent * 10 + (text[i] - '0');
    if (i == first) return std::nullopt;
    return negative ? -exponent : exponent;
}

std::optional<LiteralShape> scanLiteral(std::string_view text) {
    LiteralShape shape;
    std::size_t i = 0;
    std::size_t digits = scanWholeDigits(text, i, shape);
    if (i < text.size() && text[i] == '.') {
        ++i;
        digits += scanFractionDigits(text, i, shape);
    }
    if (digits == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        const auto exponent = scanExponent(text, ++i);
        if (!exponent) return std::nullopt;
        shape.order += *exponent;
    }
    if (i != text.size()) return std::nullopt;
    return shape;
}

// A positive number rounded to 8 significant digits: the digits without
// trailing zeros and the power of ten of the first.
struct Rounded {
    std::string digits;
    int exponent = 0;
};

// The significant digits of a positive number and the power of ten of the
// first: `count` digits, the last rounded to nearest.
Rounded digitsOf(double magnitude, int count) {
    // printf's %e is correctly rounded in the C library, as to_chars is; it
    // keeps the floating-point formatting code (and the maths library it
    // needs) out of the program.
    char text[96];
    const int length = std::snprintf(text, sizeof text, "%.*e", count - 1, magnitude);
    const char* end = text + length;
    Rounded r;
    r.digits.assign(1, text[0]);
    const char* e = std::find(static_cast<const char*>(text), end, 'e');
    if (count > 1) r.digits.append(text + 2, static_cast<std::size_t>(e - (text + 2)));
    std::from_chars(e + (e[1] == '+' ? 2 : 1), end, r.exponent);
    return r;
}

// Rounds half away from zero on the ninth digit, which must be the true one.
void roundOnNinthDigit(Rounded& r) {
    const bool up = r.digits[8] >= '5';
    r.digits.resize(8);
    if (up) {
        int i = 7;
        for (; i >= 0 && r.digits[i] == '9'; --i) r.digits[i] = '0';
        if (i >= 0) {
            ++r.digits[i];
        } else {
            r.digits.insert(r.digits.begin(), '1');
            ++r.exponent;
        }
    }
    r.digits.erase(r.digits.find_last_not_of('0') + 1);
}

Rounded roundTo8(double magnitude) {
    // Seventeen digits rounded to nearest decide the rounding on the ninth
    // as the exact value would, unless they end in 5 and zeros: then the
    // value is a tie or just either side of one, and far more digits tell.
    Rounded r = digitsOf(magnitude, 17);
    if (r.digits.compare(8, 9, "500000000") == 0) r = digitsOf(magnitude, 60);
    roundOnNinthDigit(r);
    return r;
}

std::string eNotation(const Rounded& r) {
    std::string out(1, r.digits[0]);
    if (r.digits.size() > 1) out += "." + r.digits.substr(1);
    out += r.exponent < 0 ? "E-" : "E+";
    return out + std::to_string(std::abs(r.exponent));
}

std::string plainNotation(const Rounded& r) {
    if (r.exponent < 0) return "." + std::string(static_cast<std::size_t>(-r.exponent - 1), '0') + r.digits;
    const auto whole = static_cast<std::size_t>(r.exponent + 1);
    if (r.digits.size() <= whole) return r.digits + std::string(whole - r.digits.size(), '0');
    return r.digits.substr(0, whole) + "." + r.digits.substr(whole);
}

}  // namespace

double storedValue(const u8 (&b)[5]) {
    if (b[0] == 0) {
        const int magnitude = b[2] | b[3] << 8;
        return b[1] == 0 ? magnitude : magnitude - 65536;
    }
    const u32 mantissa = static_cast<u32>(b[1]) << 24 | static_cast<u32>(b[2]) << 16 | static_cast<u32>(b[3]) << 8 | b[4];
    // The sign bit stands in for the mantissa's leading 1. Scaling by a
    // power of two is exact.
    const double value = static_cast<double>(mantissa | 0x80000000u) * twoToThe(b[0] - 160);
    return (mantissa & 0x80000000u) ? -value : value;
}

std::optional<double> readDigits(std::string_view text) {
    const auto shape = scanLiteral(text);
    if (!shape) return std::nullopt;
    if (shape->zero || shape->order < -45) return 0.0;
    if (shape->order > 39) return std::nullopt;
    // The shape is checked, so strtod reads exactly the digits (the program
    // sets only LC_CTYPE: the decimal point is the C locale's).
    const std::string digits(text);
    char* stop = nullptr;
    const double value = std::strtod(digits.c_str(), &stop);
    if (stop != digits.c_str() + digits.size()) return std::nullopt;
    if (value >= kTooBig) return std::nullopt;
    return value < kTooSmall ? 0.0 : value;
}

std::optional<double> readBinDigits(std::string_view text) {
    unsigned value = 0;
    for (const char c : text) {
        if (c != '0' && c != '1') return std::nullopt;
        value = value * 2 + static_cast<unsigned>(c - '0');
        if (value > 65535) return std::nullopt;
    }
    return value;
}

std::string spectrumNumber(double v) {
    if (std::isnan(v)) return "nan";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    if (v == 0) return "0";
    const Rounded r = roundTo8(std::fabs(v));
    const bool eForm = r.exponent >= 8 || r.exponent <= -5;
    return (v < 0 ? "-" : "") + (eForm ? eNotation(r) : plainNotation(r));
}

bool printsAlike(double a, double b) { return a == b || spectrumNumber(a) == spectrumNumber(b); }

void storeSmallInteger(u16 value, u8 (&b)[5]) {
    b[0] = 0;
    b[1] = 0;
    b[2] = static_cast<u8>(value & 0xFF);
    b[3] = static_cast<u8>(value >> 8);
    b[4] = 0;
}
