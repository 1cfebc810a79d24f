// Numbers as Debian's zmakebas makes them: the text it takes for a number
// and the five hidden bytes it writes behind it. Its arithmetic is not the
// Spectrum's: the ROM stores .5 as 7F 7F FF FF FF, zmakebas 80 00 00 00 00,
// so a program can come back with other bytes though its digits are kept.
//
// zmakebas reads a number with the C library's strtod (a decimal literal
// with an optional exponent; "0x" starts a hexadecimal one), the digits
// behind BIN as binary (or "0x" and hexadecimal digits), then:
// - a whole value from 0 to 65535 in the integer form: 00 00 low high 00;
// - any other in the floating form from the value as a double: the
//   exponent byte 128 + e for a mantissa m in [0.5, 1) with value
//   m * 2^e, the mantissa's first 32 bits, 1 added when the 33rd is set
//   (unless all 32 are set), the top bit cleared. The sign is never set:
//   a minus in front is an operator of its own. Below 2^-128 or from
//   2^127 on it stops with "exponent out of range"; from 2^-129 to 2^-128
//   it writes the exponent byte 0, which reads as the integer form.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

#include "types.h"

namespace zmb {

using NumberBytes = std::array<u8, 5>;

// The five bytes zmakebas writes for `value`; nullopt when it refuses the
// value (out of range, infinite or not a number).
std::optional<NumberBytes> numberBytes(double value);

// A number as zmakebas reads it from the start of a line's text.
struct NumberRead {
    std::size_t length;  // the characters it takes
    double value;
    bool operator==(const NumberRead&) const = default;
};

// The number zmakebas reads at the start of `text` with strtod, a decimal
// literal ("1.5E3", ".7", "1e" takes "1") or a hexadecimal one ("0x1F"):
// nullopt when no digit, nor a point and a digit, starts it.
std::optional<NumberRead> readNumber(std::string_view text);

// The number zmakebas reads from the digits behind BIN (spaces before
// them are passed over): nullopt when no 0 or 1 starts them, which
// zmakebas stops at with "bad BIN number".
std::optional<NumberRead> readBinNumber(std::string_view text);

}  // namespace zmb
