// Text console in the style of the DOS conio library, kept as an in-memory
// screen of cells. Coordinates are 1-based; cursor positions are relative to
// the active text window, rectangle operations use screen coordinates.
// Nothing reaches the terminal until getEvent() waits for input (or flush()
// is called): then the driver is handed the whole model and shows what
// changed.
#pragma once

#include <memory>

#include "driver.h"

namespace conio {

struct text_info {
    int winleft, wintop, winright, winbottom;  // active window, screen coordinates
    int attribute, normattr, currmode;
    int screenheight, screenwidth;
    int curx, cury;  // cursor, window coordinates
};

inline constexpr int _NOCURSOR = 0;
inline constexpr int _NORMALCURSOR = 2;

// 1: writing past the bottom-right of the window scrolls it; 0: it does not.
extern int _wscroll;

// Attaches a driver and resets the model to its size: whole-screen window,
// blank cells in attribute 7, cursor at (1,1) and visible, _wscroll 1.
void attach(std::unique_ptr<Driver> driver);
// Drops the driver (a curses driver restores the terminal in its destructor).
void detach();
// Gives the model a new size after the terminal changed: blank cells in
// attribute 7, the whole screen as the window, the cursor at (1,1); the
// attribute, the cursor shape and _wscroll stay.
void resize(int width, int height);
// The attached driver, or nullptr.
Driver* driver();

void textattr(int attr);
void putch(int c);
void cputs(const char* s);
int cprintf(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void gotoxy(int x, int y);
int wherex();
int wherey();
void window(int left, int top, int right, int bottom);
void clrscr();
void clreol();
int gettext(int left, int top, int right, int bottom, void* dest);
int puttext(int left, int top, int right, int bottom, const void* src);
// The same with whole cells, code points of glyphs included.
int gettextCells(int left, int top, int right, int bottom, Cell* dest);
int puttextCells(int left, int top, int right, int bottom, const Cell* src);
// Writes a glyph the code page lacks at the cursor, as putch writes a
// character; `standIn` is the code page character kept with it.
void putglyph(char32_t glyph, u8 standIn);
// (Six parameters: conio's own call, a rectangle and where it goes.)
int movetext(int left, int top, int right, int bottom, int destLeft, int destTop);
void gettextinfo(text_info* ti);
void _setcursortype(int type);
// Shows the model on the terminal now, without waiting for a key.
void flush();
// Presents the model, then waits for the next piece of input of any kind.
Event getEvent();

// The cell at screen column x, row y (1-based); for tests and drivers.
Cell cellAt(int x, int y);

}  // namespace conio
