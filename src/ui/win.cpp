#include "ui/win.h"

#include <cstring>

#include "base/attr.h"
#include "base/cp437.h"
#include "console/conio.h"

namespace ui {

namespace {

constexpr u8 kShadowMask = 0x07;  // black background, foreground without intensity

void darken(int left, int top, int right, int bottom) {
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            conio::Cell cell = conio::cellAt(x, y);
            cell.attr &= kShadowMask;
            conio::puttextCells(x, y, x, y, &cell);
        }
}

void repeat(u8 ch, int count) {
    for (int i = 0; i < count; ++i) conio::putch(ch);
}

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

void setWin(int X, int Y, int width, int height, int sep, u8 color, const char* title) {
    // The right-hand shadow, then the bottom one without its last cell,
    // which belongs to the right-hand shadow and is dark already.
    darken(X + width + 1, Y + 1, X + width + 2, Y + height + 1);
    darken(X + 1, Y + height + 1, X + width, Y + height + 1);

    conio::window(X, Y, X + width, Y + height);
    conio::textattr(color);
    conio::_wscroll = 1;
    conio::clrscr();
    drawFrame(X, Y, width, height, sep);

    const int n = static_cast<int>(std::strlen(title));
    conio::textattr(swapNibbles(color));
    conio::gotoxy(width / 2 - n / 2 + 2, 1);
    conio::cputs(title);
    conio::textattr(color);
}

void putAt(int x, int y, const char* text) {
    conio::gotoxy(x, y);
    conio::cputs(text);
}

void drawWin(const WinShape& shape, const std::vector<WinText>& texts) {
    conio::text_info screen;
    conio::gettextinfo(&screen);
    setWin(screen.screenwidth / 2 - shape.left, screen.screenheight / 2 - shape.up, shape.width, shape.height,
           shape.sep, shape.color, shape.title.c_str());
    for (const WinText& t : texts) putAt(t.x, t.y, t.text.c_str());
}

}  // namespace ui
