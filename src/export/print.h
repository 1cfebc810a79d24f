// The listing as text for a terminal or a pipe: UTF-8 (the glyphs the
// screen shows for the code page 437 bytes), one display line per text
// line, LF line ends, and optionally the palette's colours as ANSI SGR
// sequences.
#pragma once

#include <string>

#include "basic/slist.h"
#include "config/palette.h"
#include "types.h"

// The SGR sequence that selects a DOS attribute (background << 4 |
// foreground): colours 0-7 in DOS order (black, blue, green, cyan, red,
// magenta, brown, grey) become ANSI 30-37 / 40-47 in ANSI order (black, red,
// green, yellow, blue, magenta, cyan, white), bright colours 8-15 become
// 90-97 / 100-107.
std::string sgrFor(u8 attr);

// The SGR sequence that ends a coloured line.
inline constexpr const char* kSgrReset = "\x1b[0m";

// Appends every display line of `list` to `out`: the same characters as
// exportText() gives, as UTF-8, each line ended by LF. With `colours`, each
// change of attribute before a character becomes one SGR sequence for the
// palette entry of its marker, and a coloured line ends with kSgrReset
// before its LF, so no colour outlives its line.
void appendPrinted(const SList& list, const Palette* colours, std::string& out);
