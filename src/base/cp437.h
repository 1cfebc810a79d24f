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

// The glyphs of a window's frame: a double line all round, and a single
// line for the separator row, joined to the double sides.
namespace frame {
inline constexpr u8 kTopLeft = 0xC9;         // ╔
inline constexpr u8 kTopRight = 0xBB;        // ╗
inline constexpr u8 kBottomLeft = 0xC8;      // ╚
inline constexpr u8 kBottomRight = 0xBC;     // ╝
inline constexpr u8 kHorizontal = 0xCD;      // ═
inline constexpr u8 kVertical = 0xBA;        // ║
inline constexpr u8 kSeparator = 0xC4;       // ─
inline constexpr u8 kSeparatorLeft = 0xC7;   // ╟
inline constexpr u8 kSeparatorRight = 0xB6;  // ╢
}  // namespace frame

}  // namespace cp437
