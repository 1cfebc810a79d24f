// Numbers as the Spectrum keeps, reads and prints them: the five-byte form
// behind a number marker, the digits of a literal as its number reader takes
// them, and the text PRINT gives. The hidden-number audit and the variables
// area both compare and show values through these.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "types.h"

// The five bytes of a stored number.
//
// Integer form (b[0] == 0): b[1] is the sign byte, b[2..3] the value, low
// byte first; with a sign byte other than 0 the value is negative, b[2..3]
// less 65536 (sign 0xFF with 0xFFFF is -1). b[4] is not used.
// Floating form (b[0] != 0): exponent b[0], mantissa b[1..4] most
// significant byte first, whose top bit is the sign; the value is the
// mantissa with that bit set, times 2^(b[0] - 160).
double storedValue(const u8 (&b)[5]);

// A decimal literal as the Spectrum's number reader takes it: digits with an
// optional fraction ("1", ".5", "1.", "1.25"), then an optional exponent, E
// or e with an optional sign and at least one digit ("1E3", "2.5e-3",
// "1E+2"). No sign in front, no spaces. Nullopt when the text is not such a
// literal or its value is beyond the largest the Spectrum holds (about
// 1.7E+38); a value below the smallest it holds reads as 0.
std::optional<double> readDigits(std::string_view text);

// The 0/1 digits behind BIN: empty reads as 0 (BIN alone is 0). Nullopt for
// any other character or a value above 65535, which BIN cannot make.
std::optional<double> readBinDigits(std::string_view text);

// The number as PRINT shows it: rounded to 8 significant digits (half away
// from zero), no trailing zeros, no point for whole numbers, no 0 before the
// point (".5", "-.5"). E notation when 9 or more digits would stand before
// the point (123456789 -> "1.2345679E+8") or 4 or more zeros after it
// (0.00001 -> "1E-5", while 0.0001 -> ".0001"): a mantissa as above, "E",
// the exponent's sign and its digits. Infinities and NaN, which no five bytes
// hold, print as "inf", "-inf" and "nan".
std::string spectrumNumber(double v);

// True when the two print alike: spectrumNumber(a) == spectrumNumber(b).
bool printsAlike(double a, double b);

// The five bytes the Spectrum stores for a whole number from 0 to 65535:
// the integer form 00 00 low high 00.
void storeSmallInteger(u16 value, u8 (&b)[5]);
