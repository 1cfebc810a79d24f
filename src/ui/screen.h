// The whole viewer screen at the terminal's current size: title row,
// listing band and key bar, or a notice while the terminal is too small.
#pragma once

#include "ui/viewer.h"

// The smallest terminal the viewer draws its screen on.
inline constexpr int kMinCols = 80;
inline constexpr int kMinRows = 25;

// The one centred line that stands while the terminal is too small.
void drawTooSmall(int width, int height);

// Draws the title row, the listing band and the key bar.
void drawScreen(Viewer& v);

// Takes the terminal's new size: the console model follows it; when the
// screen is large enough, the listing is laid out again at the new width
// (the BASIC line on top stays on top) and drawn, otherwise one centred
// line says that the terminal is too small and what it needs. Sets
// v.fits and returns it.
bool applyResize(Viewer& v, int width, int height);
