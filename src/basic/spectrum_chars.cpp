#include "basic/spectrum_chars.h"

#include <iterator>

namespace {

// Glyph codes 0x10.. in order: the copyright sign, the ten quadrant
// blocks the code page lacks, then the lower and the upper half shaded.
constexpr char32_t kGlyphs[] = {U'\u00A9', U'\u259D', U'\u2598', U'\u2597', U'\u259A', U'\u259C', U'\u2596',
                                U'\u259E', U'\u259B', U'\u259F', U'\u2599', U'\U0001FB8F', U'\U0001FB8E'};
static_assert(std::size(kGlyphs) == kLastGlyphCode - kFirstGlyphCode + 1);

// Block graphic 0x80 + b (b: bit 0 top right, 1 top left, 2 bottom right,
// 3 bottom left) as a display byte: the code page's blank and half and
// full blocks, glyph codes for the rest.
constexpr u8 kBlocks[16] = {' ',  0x11, 0x12, 0xDF, 0x13, 0xDE, 0x14, 0x15,
                            0x16, 0x17, 0xDD, 0x18, 0xDC, 0x19, 0x1A, 0xDB};

constexpr u8 kPound = 0x9C;  // code page 437

}  // namespace

char32_t glyphCodePoint(u8 code) { return isGlyphCode(code) ? kGlyphs[code - kFirstGlyphCode] : U'?'; }

u8 glyphStandIn(u8 code) { return code == kFirstGlyphCode ? 'c' : 0xB1; }

u8 spectrumGlyph(u8 c) {
    if (c == 0x60) return kPound;
    if (c == 0x7F) return kFirstGlyphCode;
    if (c >= 0x80 && c <= 0x8F) return kBlocks[c - 0x80];
    return 0;
}

u8 udgLetter(u8 c) { return c >= 0x90 && c <= 0xA4 ? static_cast<u8>('A' + (c - 0x90)) : 0; }
