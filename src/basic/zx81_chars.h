// The ZX81's own vocabulary: its character set (nothing like ASCII), the
// inverse video half of it, its keywords 0xC0-0xFF and the three function
// names among the characters (RND, INKEY$, PI at 0x40-0x42), and the bytes
// with a fixed meaning in a line: the quote, the number marker and
// NEWLINE, which ends every line.
#pragma once

#include "types.h"

namespace zx81 {

inline constexpr u8 kQuote = 0x0B;
inline constexpr u8 kQuoteImage = 0xC0;  // "" inside a string: one quote
inline constexpr u8 kNumberMarker = 0x7E;
inline constexpr u8 kNewline = 0x76;
inline constexpr u8 kFirstKeyword = 0xC0;
inline constexpr u8 kRem = 0xEA;
inline constexpr u8 kThen = 0xDE;
inline constexpr u8 kVal = 0xC5;
inline constexpr u8 kUsr = 0xD4;
inline constexpr u8 kGoto = 0xEC;
inline constexpr u8 kGosub = 0xED;
// The inverse video form of character c (0x00-0x3F) is c | kInverseBit.
inline constexpr u8 kInverseBit = 0x80;
// Where a ZX81 keeps its program, and what it saves from: the system
// variables from VERSN (16393) on.
inline constexpr u16 kProg = 16509;
inline constexpr u16 kSavedFrom = 16393;

// A character of the set as a listing shows it: `display`, a display byte
// (ASCII, code page 437 or a glyph code, see spectrum_chars.h), drawn in
// reverse video when `inverse`. display is 0 for a byte that is no
// character (keywords, NEWLINE, the number marker, codes 0x43-0x7F and
// 0xC0 and above).
struct Character {
    u8 display = 0;
    bool inverse = false;
};
Character character(u8 code);

// The name of keyword `code` (0x40-0x42, 0xC1-0xFF) with the spaces the
// listing puts around it, or nullptr when `code` is none. 0xC3 has no
// name: the ROM lists it as a question mark and no key gives it.
const char* keywordName(u8 code);

// A character as plain ASCII for names and messages: letters, digits and
// the ASCII signs as themselves, anything else 0.
char asciiOf(u8 code);

}  // namespace zx81
