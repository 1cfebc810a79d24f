// Rows the full-screen lists (the catalogue, the disassembly) are drawn
// from: a text row in one colour, and the key bar on the bottom row; the
// bottom row of the pop-up windows too.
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

// A pop-up window's own key bar on the screen's bottom row, over the bar
// of the screen beneath; or, when `note` is not empty, the note there
// instead. Leaves the whole screen as the active window.
void putWindowKeyBar(const KeyBar& bar, const Palette& palette, const std::string& note = {});

// The key a click on a key bar on row `barRow` (0-based) stands for: a
// left press and its release both on that row; 0 for anything else.
int clickedKey(const Pointer& p, int barRow, const KeyBar& bar);

}  // namespace ui
