#include "ui/win.h"

#include <cstddef>
#include <cstring>
#include <new>

#include "base/attr.h"
#include "base/cp437.h"
#include "ui/view.h"

namespace {

constexpr u8 kShadowMask = 0x07;  // black background, foreground without intensity

void darken(conio::Cell* cells, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) cells[i].attr &= kShadowMask;
}

void repeat(u8 ch, int count) {
    for (int i = 0; i < count; ++i) conio::putch(ch);
}

void drawFrame(int X, int Y, int width, int height, int sep);

}  // namespace

SavedCells setWin(int X, int Y, int width, int height, int sep, u8 color, const char* title) {
    const std::size_t savedCells = static_cast<std::size_t>(width + 3) * (height + 2);
    const std::size_t sideCells = static_cast<std::size_t>(2) * (height + 1);
    const std::size_t bottomCells = static_cast<std::size_t>(width + 1);

    // Without memory for all three areas the window is still drawn, only
    // without a shadow and without a copy of what it covers.
    SavedCells saved;
    std::unique_ptr<conio::Cell[]> side, bottom;
    try {
        saved = std::make_unique<conio::Cell[]>(savedCells);
        side = std::make_unique<conio::Cell[]>(sideCells);
        bottom = std::make_unique<conio::Cell[]>(bottomCells);
    } catch (const std::bad_alloc&) {
        saved.reset();
        side.reset();
        bottom.reset();
    }

    conio::window(X, Y, X + width, Y + height);

    if (saved) {
        conio::gettextCells(X, Y, X + width + 2, Y + height + 1, saved.get());

        conio::gettextCells(X + width + 1, Y + 1, X + width + 2, Y + height + 1, side.get());
        darken(side.get(), sideCells);
        conio::puttextCells(X + width + 1, Y + 1, X + width + 2, Y + height + 1, side.get());
        side.reset();

        // The last cell of the bottom row belongs to the right-hand shadow,
        // which is dark already.
        conio::gettextCells(X + 1, Y + height + 1, X + width + 1, Y + height + 1, bottom.get());
        darken(bottom.get(), static_cast<std::size_t>(width));
        conio::puttextCells(X + 1, Y + height + 1, X + width + 1, Y + height + 1, bottom.get());
        bottom.reset();
    }

    conio::textattr(color);
    conio::_wscroll = 1;
    conio::clrscr();
    drawFrame(X, Y, width, height, sep);

    const int n = static_cast<int>(std::strlen(title));
    conio::textattr(swapNibbles(color));
    conio::gotoxy(width / 2 - n / 2 + 2, 1);
    conio::cputs(title);
    conio::textattr(color);

    return saved;
}

namespace {

// The double-line frame and the optional separator, in the current
// attribute; leaves the frame rectangle as the active window.
void drawFrame(int X, int Y, int width, int height, int sep) {
    // One column and one row to spare, so that the bottom-right corner
    // neither wraps nor scrolls the window.
    conio::window(X, Y, X + width + 1, Y + height + 1);
    using namespace cp437::frame;
    conio::gotoxy(2, 1);
    repeat(kHorizontal, width - 1);
    conio::gotoxy(2, height + 1);
    repeat(kHorizontal, width - 1);
    for (int sideX : {1, width + 1}) {
        conio::gotoxy(sideX, 2);
        for (int i = 0; i < height - 1; ++i) {
            conio::putch(kVertical);
            conio::cputs("\b\n");  // back to its column, one row down
        }
    }
    conio::gotoxy(1, 1);
    conio::putch(kTopLeft);
    conio::gotoxy(1, height + 1);
    conio::putch(kBottomLeft);
    conio::gotoxy(width + 1, 1);
    conio::putch(kTopRight);
    conio::gotoxy(width + 1, height + 1);
    conio::putch(kBottomRight);
    if (sep != 0) {
        conio::gotoxy(2, sep);
        repeat(kSeparator, width - 1);
        conio::gotoxy(1, sep);
        conio::putch(kSeparatorLeft);
        conio::gotoxy(width + 1, sep);
        conio::putch(kSeparatorRight);
    }
    conio::window(X, Y, X + width, Y + height);
}

}  // namespace

void closeWin(Viewer& v, SavedCells saved, int X, int Y, int width, int height,
              const conio::text_info& before) {
    v.mouse.HideMouse();
    if (saved)
        conio::puttextCells(X, Y, X + width + 2, Y + height + 1, saved.get());
    else
        show(v);
    saved.reset();
    v.mouse.ShowMouse();
    conio::window(before.winleft, before.wintop, before.winright, before.winbottom);
    conio::_wscroll = 0;
}

void waitForRelease(Mouse& mouse) {
    while (mouse.GetMouseButton() != 0) nextEvent(mouse);
}


void putAt(int x, int y, const char* text) {
    conio::gotoxy(x, y);
    conio::cputs(text);
}
