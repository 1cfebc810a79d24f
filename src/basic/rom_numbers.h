// Numbers as the 48K ROM stores them when a line is typed: the five hidden
// bytes its syntax check puts behind the digits. The ROM reads the digits
// with its own calculator (DEC-TO-FP at 2C9B), whose arithmetic rounds in
// its own way, so the bytes are not always the nearest to the value:
// .5 is stored as 7F 7F FF FF FF (a hair below a half, as 5 times the
// ROM's 1/10, which it truncates), 0.25 as 7E 7F FF FF FF, and whole
// numbers from 0 to 65535 in the integer form 00 00 lo hi 00 (1E3 and 1.0
// too).
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "types.h"

using StoredBytes = std::array<u8, 5>;

// The bytes for a decimal literal as the number reader takes it (the form
// readDigits of numbers.h accepts: "7", ".5", "1.", "2.5E-3", no spaces);
// nullopt when it is no such literal or the ROM would stop with "Number
// too big" (an exponent above 127, or a value of 2^127 or more).
std::optional<StoredBytes> romNumber(std::string_view digits);

// The bytes for the 0/1 digits behind BIN (empty is 0); nullopt for any
// other character or a value above 65535.
std::optional<StoredBytes> romBinNumber(std::string_view digits);

// The integer form of 0..65535.
StoredBytes integerBytes(u16 value);
