// The Spectrum's own characters where its character set differs from
// ASCII: the pound sign at 0x60, the copyright sign at 0x7F, the sixteen
// block graphics 0x80-0x8F and the user-defined graphics 0x90-0xA4 (shown
// as the letters A-U, their 48K meaning).
//
// In a display line such a character is one byte: a code page 437 byte
// where the code page has the glyph (the pound sign, the half blocks), and
// otherwise a glyph code 0x10-0x1C, a byte no listing text uses, which the
// screen shows as the glyph's Unicode form. The last two are the ZX81's
// half-shaded blocks.
#pragma once

#include "types.h"

// The codes of those characters in the Spectrum's own set.
namespace spectrum_codes {
inline constexpr u8 kPound = 0x60;
inline constexpr u8 kCopyright = 0x7F;
inline constexpr u8 kFirstBlock = 0x80;
inline constexpr u8 kFirstUdg = 0x90;
inline constexpr u8 kLastUdg = 0xA4;
}  // namespace spectrum_codes

inline constexpr u8 kFirstGlyphCode = 0x10;
inline constexpr u8 kLowerHalfShade = 0x1B;
inline constexpr u8 kUpperHalfShade = 0x1C;
inline constexpr u8 kLastGlyphCode = kUpperHalfShade;

inline bool isGlyphCode(u8 b) { return b >= kFirstGlyphCode && b <= kLastGlyphCode; }
// The Unicode character a glyph code stands for.
char32_t glyphCodePoint(u8 code);
// A code page 437 character to show where the glyph cannot be shown.
u8 glyphStandIn(u8 code);

// The display byte for the Spectrum character `c` (0x60, 0x7F, 0x80-0x8F),
// or 0 when the Spectrum draws `c` as ASCII does.
u8 spectrumGlyph(u8 c);
// 'A'..'U' for a user-defined graphic 0x90-0xA4, else 0.
u8 udgLetter(u8 c);
