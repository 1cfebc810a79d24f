// Framed pop-up windows: a double-line frame with a drop shadow, drawn over
// whatever the screens beneath have drawn.
#pragma once

#include <string>
#include <vector>

#include "types.h"

namespace ui {

// Draws a window whose frame spans screen columns X..X+width and rows
// Y..Y+height, with a shadow two columns wide on the right and one row high
// below (the cells there darkened). `sep` is the frame row (1 = top line)
// of a single-line separator, 0 for none; `title` is centred on the top
// line in `color` with its nibbles exchanged. On return the frame rectangle
// is the active window, the attribute is `color` and _wscroll is 1.
// (Seven parameters: the frame's place and size, separator, colour and
// title, in the order every dialog of the viewer calls it.)
void setWin(int X, int Y, int width, int height, int sep, u8 color, const char* title);

// Writes `text` at column x, row y of the active window.
void putAt(int x, int y, const char* text);

// A pop-up window that stays centred: its frame's corner is at screen
// width / 2 - left, height / 2 - up on whatever screen it is drawn.
struct WinShape {
    int width, height;  // of the frame, as setWin takes them
    int sep;            // separator row, 0 for none
    int left, up;
    u8 color;
    std::string title;
};

// A line of text at a window position.
struct WinText {
    int x, y;
    std::string text;
};

// Draws the window centred on the console as it is now, then its texts.
void drawWin(const WinShape& shape, const std::vector<WinText>& texts);

}  // namespace ui
