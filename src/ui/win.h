// Framed pop-up windows: a double-line frame with a drop shadow, opened over
// the listing and closed by putting back the cells it covered.
#pragma once

#include <memory>

#include "console/conio.h"
#include "types.h"
#include "ui/viewer.h"

// The screen cells beneath a pop-up window and its shadow, row by row.
// Empty when they could not be kept; the listing band is repainted instead.
using SavedCells = std::unique_ptr<conio::Cell[]>;

// Opens a window whose frame spans screen columns X..X+width and rows
// Y..Y+height, with a shadow two columns wide on the right and one row high
// below. `sep` is the frame row (1 = top line) of a single-line separator,
// 0 for none; `title` is centred on the top line in `color` with its
// nibbles exchanged. On return the frame rectangle is the active window,
// the attribute is `color` and _wscroll is 1.
SavedCells setWin(int X, int Y, int width, int height, int sep, u8 color, const char* title);

// Closes a window opened with setWin(X, Y, width, height, ...): puts the
// saved cells back (or repaints the listing band of `v` when there are
// none), makes the window described by `before` active again and sets
// _wscroll to 0.
void closeWin(Viewer& v, SavedCells saved, int X, int Y, int width, int height,
              const conio::text_info& before);

// Writes `text` at column x, row y of the active window.
void putAt(int x, int y, const char* text);

// Waits for the release of the pointer button held now, if any.
void waitForRelease(Mouse& mouse);
