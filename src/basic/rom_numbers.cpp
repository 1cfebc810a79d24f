#include "basic/rom_numbers.h"

#include <cstdint>

#include "basic/numbers.h"

namespace {

// A number on the calculator's stack while the digits are read: a small
// integer (exponent 0) or the floating form, exponent byte and the
// mantissa with its leading 1 in place (the sign bit only matters when
// stored). Every number here is positive: a minus in front of the digits
// is an operator of its own.
struct Value {
    int exponent = 0;
    u32 mantissa = 0;
    u32 small = 0;
};

using Result = std::optional<Value>;

constexpr u32 kTopBit = 0x80000000u;
constexpr int kBiggestExponent = 255;

Value smallInt(u32 v) { return Value{0, 0, v}; }

bool isZero(const Value& v) { return v.exponent == 0 && v.small == 0; }

// RE-STACK: a small integer in the floating form (zero stays zero).
Value floating(const Value& v) {
    if (v.exponent != 0 || v.small == 0) return v;
    Value f{0x90, v.small << 16, 0};
    while (!(f.mantissa & kTopBit)) {
        f.mantissa <<= 1;
        --f.exponent;
    }
    return f;
}

// The ROM's end of every floating operation: shift the mantissa left
// until its top bit is set, taking the bits of `extra` (the byte below the
// mantissa) as it goes; then round up when the next bit of `extra` is
// set, whatever follows it. The exponent leaving 1..255 is underflow (the
// result is zero) or "Number too big".
Result finish(int exponent, u32 mantissa, u8 extra) {
    if (mantissa == 0 && extra == 0) return smallInt(0);
    for (int shifts = 0; !(mantissa & kTopBit); ++shifts) {
        if (shifts == 32) return smallInt(0);
        mantissa = mantissa << 1 | extra >> 7;
        extra = static_cast<u8>(extra << 1 | extra >> 7);
        --exponent;
    }
    if (extra & 0x80) {
        if (++mantissa == 0) {
            mantissa = kTopBit;
            ++exponent;
        }
    }
    if (exponent > kBiggestExponent) return std::nullopt;
    if (exponent <= 0) return smallInt(0);
    return Value{exponent, mantissa, 0};
}

// multiply (30CA): small integers whose product fits 16 bits stay small;
// otherwise the 64-bit product of the mantissas, rounded on the bit below
// its upper half.
Result multiply(const Value& a, const Value& b) {
    if (a.exponent == 0 && b.exponent == 0 && a.small * b.small <= 0xFFFF) return smallInt(a.small * b.small);
    const Value x = floating(a), y = floating(b);
    if (isZero(x) || isZero(y)) return smallInt(0);
    const std::uint64_t product = static_cast<std::uint64_t>(x.mantissa) * y.mantissa;
    return finish(x.exponent + y.exponent - 128, static_cast<u32>(product >> 32), static_cast<u8>(product >> 24));
}

// division (31AF), always in the floating form: 32 quotient bits and a
// 33rd for rounding. The 34th, needed when the first bit is 0 and the
// quotient shifts left, is never computed (the loop's last trial
// subtraction misses its shift), so such a quotient is truncated: 1/10 is
// 7D 4C CC CC CC.
Result divide(const Value& a, const Value& b) {
    const Value x = floating(a), y = floating(b);
    if (isZero(y)) return std::nullopt;
    if (isZero(x)) return smallInt(0);
    const std::uint64_t quotient = (static_cast<std::uint64_t>(x.mantissa) << 32) / y.mantissa;  // 33 bits
    const int exponent = x.exponent - y.exponent + 129;
    if (quotient >> 32) return finish(exponent, static_cast<u32>(quotient >> 1), static_cast<u8>((quotient & 1) << 7));
    return finish(exponent - 1, static_cast<u32>(quotient), 0);
}

// addition (3014): small integers whose sum fits stay small; otherwise the
// smaller mantissa shifted right to the larger's exponent, rounded on the
// last bit shifted out (none left from 33 places on), then added; a carry
// shifts the sum right once, rounded the same way.
Result add(const Value& a, const Value& b) {
    if (a.exponent == 0 && b.exponent == 0 && a.small + b.small <= 0xFFFF) return smallInt(a.small + b.small);
    Value x = floating(a), y = floating(b);
    if (isZero(y)) return x;
    if (isZero(x)) return y;
    if (x.exponent < y.exponent) std::swap(x, y);
    const int shift = x.exponent - y.exponent;
    std::uint64_t addend = 0;
    if (shift == 0) {
        addend = y.mantissa;
    } else if (shift < 33) {
        addend = static_cast<std::uint64_t>(y.mantissa) >> shift;
        if ((y.mantissa >> (shift - 1)) & 1) addend = (addend + 1) & 0xFFFFFFFFu;
    }
    std::uint64_t sum = x.mantissa + addend;
    int exponent = x.exponent;
    if (sum >> 32) {
        sum = (sum >> 1) + (sum & 1);
        ++exponent;
    }
    if (sum >> 32) return std::nullopt;  // 2^33 - 1 rounded; two digit strings never add to it
    return finish(exponent, static_cast<u32>(sum), 0);
}

const Value kTen = smallInt(10);

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// INT-TO-FP (2D3B): each digit d makes x into d + x * 10.
Result wholeDigits(std::string_view text, std::size_t& i) {
    Result x = smallInt(0);
    for (; i < text.size() && isDigit(text[i]); ++i) {
        const Result tenfold = multiply(*x, kTen);
        if (!tenfold) return std::nullopt;
        x = add(smallInt(static_cast<u32>(text[i] - '0')), *tenfold);
        if (!x) return std::nullopt;
    }
    return x;
}

// DEC-STO-1 and NXT-DGT-1 (2CD5): mem-0 starts at 1 and is divided by ten
// for each digit behind the point, which is multiplied by it and added.
Result fractionDigits(Value x, std::string_view text, std::size_t& i) {
    Value place = smallInt(1);
    for (; i < text.size() && isDigit(text[i]); ++i) {
        const Result next = divide(place, kTen);
        if (!next) return std::nullopt;
        place = *next;
        const Result part = multiply(smallInt(static_cast<u32>(text[i] - '0')), place);
        if (!part) return std::nullopt;
        const Result sum = add(x, *part);
        if (!sum) return std::nullopt;
        x = *sum;
    }
    return x;
}

// E-TO-FP (2D4F): x multiplied (divided, for a negative exponent) by 10,
// 100, 10^4, 10^8, ... for each bit of the exponent, lowest first; the
// factor squared before each further bit.
Result scaled(Value x, unsigned exponent, bool negative) {
    Value factor = kTen;
    while (true) {
        if (exponent & 1) {
            const Result next = negative ? divide(x, factor) : multiply(x, factor);
            if (!next) return std::nullopt;
            x = *next;
        }
        exponent >>= 1;
        if (exponent == 0) return x;
        const Result square = multiply(factor, factor);
        if (!square) return std::nullopt;
        factor = *square;
    }
}

// The exponent's digits; above 127 the ROM says "Number too big".
std::optional<unsigned> exponentDigits(std::string_view text, std::size_t& i) {
    const std::size_t first = i;
    unsigned value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        value = value * 10 + static_cast<unsigned>(text[i] - '0');
        if (value > 127) return std::nullopt;
    }
    if (i == first) return std::nullopt;
    return value;
}

Result readLiteral(std::string_view text) {
    std::size_t i = 0;
    Result x = wholeDigits(text, i);
    const std::size_t wholeCount = i;
    if (!x) return std::nullopt;
    std::size_t fractionCount = 0;
    if (i < text.size() && text[i] == '.') {
        const std::size_t first = ++i;
        x = fractionDigits(*x, text, i);
        if (!x) return std::nullopt;
        fractionCount = i - first;
    }
    if (wholeCount + fractionCount == 0) return std::nullopt;
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
        ++i;
        bool negative = false;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
        const auto exponent = exponentDigits(text, i);
        if (!exponent) return std::nullopt;
        x = scaled(*x, *exponent, negative);
        if (!x) return std::nullopt;
    }
    if (i != text.size()) return std::nullopt;
    return x;
}

StoredBytes bytesOf(const Value& v) {
    if (v.exponent == 0) return integerBytes(static_cast<u16>(v.small));
    // The sign bit stands where the mantissa's leading 1 is understood.
    const u32 m = v.mantissa & ~kTopBit;
    return {static_cast<u8>(v.exponent), static_cast<u8>(m >> 24), static_cast<u8>(m >> 16), static_cast<u8>(m >> 8),
            static_cast<u8>(m)};
}

}  // namespace

StoredBytes integerBytes(u16 value) {
    return {0, 0, static_cast<u8>(value & 0xFF), static_cast<u8>(value >> 8), 0};
}

std::optional<StoredBytes> romNumber(std::string_view digits) {
    const Result value = readLiteral(digits);
    if (!value) return std::nullopt;
    return bytesOf(*value);
}

std::optional<StoredBytes> romBinNumber(std::string_view digits) {
    const std::optional<double> value = readBinDigits(digits);
    if (!value) return std::nullopt;
    return integerBytes(static_cast<u16>(*value));
}
