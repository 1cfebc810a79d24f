// The listing view: title row, listing band and key bar.
#pragma once

#include "types.h"
#include "ui/viewer.h"

namespace ui {

// What the listing rows highlight besides the text's own colours: the
// match of a find and the selected jump target (either may be none).
struct Highlights {
    const Match* found = nullptr;
    const Match* selected = nullptr;
};

// Writes a display line at the cursor; bytes 1..8 select palette.colors[byte-1],
// byte 9 the characters' colours with the nibbles exchanged.
void showString(const u8* ptr, const Palette& palette);
// What stands in the first column of a line read damaged from a
// recording: a mark that needs no colour to be seen (the column is a
// blank before a line number below 10000).
inline constexpr char kDoubtfulMark = '!';

// Writes display line `line` on screen row `row`, the match of a find
// highlighted, a line read damaged marked.
void showLine(const Viewer& v, unsigned line, int row, Highlights marks = {});
// Repaints the listing band from display line `cur`; leaves the whole
// screen as the active window.
void show(const Viewer& v, Highlights marks = {});
// Scrolls the band one line up (next line appears at the bottom); cur+1.
void down(Viewer& v, Highlights marks = {});
// Scrolls the band one line down (previous line appears at the top); cur-1.
void up(Viewer& v, Highlights marks = {});
// Draws the title row.
void showTitle(const Viewer& v);
// Draws the key-bar row: the notice when there is one, else the key bar.
void showKeyBar(const Viewer& v);

}  // namespace ui
