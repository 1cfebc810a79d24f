// Code page 437, the character set of the console cells, and its Unicode
// equivalents. Every byte has a visible glyph: 1..31 and 127 show the
// classic graphic symbols and 0 shows as a blank, so no cell can ever send
// a control character to the terminal.
#pragma once

#include <string>
#include <string_view>

#include "types.h"

namespace cp437 {

// The Unicode character shown for a byte.
char32_t toUnicode(u8 byte);

// The byte whose glyph is `ch`, or 0 when code page 437 has none. Printable
// ASCII maps to itself; a few look-alikes (Greek beta and mu) map to the
// glyph they share with another character.
u8 fromUnicode(char32_t ch);

// Appends the UTF-8 form of one character.
void appendUtf8(std::string& out, char32_t ch);

// A string of code page 437 bytes as UTF-8 text, glyph by glyph.
std::string toUtf8(std::string_view bytes);

}  // namespace cp437
