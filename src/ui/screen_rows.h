// Rows the full-screen lists (the catalogue, the disassembly) are drawn
// from: a text row in one colour, and the key bar on the bottom row.
#pragma once

#include <string>

#include "config/palette.h"
#include "ui/commands.h"

namespace ui {

// `text` on screen row `row` in `attr`, the rest of the row cleared; no
// more than `width` - 1 cells, so the last column stays free.
void putRow(int row, const std::string& text, u8 attr, int width);

// `bar` on screen row `row`.
void putKeyBar(int row, const KeyBar& bar, const Palette& palette);

}  // namespace ui
