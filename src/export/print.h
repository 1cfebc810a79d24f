// The listing as text for a terminal or a pipe: UTF-8 (the glyphs the
// screen shows for the code page 437 bytes), one display line per text
// line, LF line ends, and optionally the palette's colours as ANSI SGR
// sequences.
#pragma once

#include <string>

#include "basic/slist.h"
#include "basic/spectrum_chars.h"
#include "config/palette.h"
#include "export/export.h"
#include "types.h"

// The Unicode character a display byte shows: a glyph code's glyph, ASCII
// as it is, any other byte as its code page 437 glyph.
char32_t displayCodePoint(u8 b);

// Walks one display line (ended by a 0 byte) as the screen draws it: each
// colour marker goes to onMarker(marker), each character to
// onCharacter(code point). The printed, the saved and the web forms of the
// listing all read display lines through this.
template <class OnMarker, class OnCharacter>
void walkDisplayLine(const u8* line, OnMarker&& onMarker, OnCharacter&& onCharacter) {
    for (const u8* p = line; *p != 0; ++p) {
        if (isListingText(*p) || isGlyphCode(*p))
            onCharacter(displayCodePoint(*p));
        else
            onMarker(*p);
    }
}

// The SGR sequence that selects a DOS attribute (background << 4 |
// foreground): colours 0-7 in DOS order (black, blue, green, cyan, red,
// magenta, brown, grey) become ANSI 30-37 / 40-47 in ANSI order (black, red,
// green, yellow, blue, magenta, cyan, white), bright colours 8-15 become
// 90-97 / 100-107.
std::string sgrFor(u8 attr);

// The SGR sequence that ends a coloured line.
inline constexpr const char* kSgrReset = "\x1b[0m";

// Appends every display line of `list` to `out`: the same characters as
// exportText() gives (inverse video between guillemets, see
// walkPrintedLine), as UTF-8, each line ended by LF. With `colours`, each
// change of attribute before a character becomes one SGR sequence for the
// palette entry of its marker, and a coloured line ends with kSgrReset
// before its LF, so no colour outlives its line.
void appendPrinted(const SList& list, const Palette* colours, std::string& out);
