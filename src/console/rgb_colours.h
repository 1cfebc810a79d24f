// How a cell's own colours (Cell::fgRgb, bgRgb) reach a terminal: as 24-bit
// colour where COLORTERM says the terminal takes it, else as the nearest
// colours of the 256-colour cube, else through the cell's attribute.
#pragma once

#include <string>

#include "console/driver.h"

namespace conio {

// COLORTERM names 24-bit colour ("truecolor" or "24bit").
bool takesTrueColour(const char* colorterm);

// The nearest colour of xterm's 6x6x6 cube (16 to 231) to 0xRRGGBB.
int cubeIndex(u32 rgb);

// The bytes that draw `cell` at column x, row y (0-based) in 24-bit colour:
// cursor position, SGR 38;2 and 48;2, and the cell's character as UTF-8.
std::string trueColourCell(int x, int y, const Cell& cell);

}  // namespace conio
