// The console model: a grid of cells with a text window, a cursor, the
// current attribute and the scroll switch. Everything here works on the
// model only; the driver sees it when flush() or getEvent() presents it.
#include "conio.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <string>
#include <vector>

namespace conio {

int _wscroll = 1;

namespace {

constexpr int kDefaultWidth = 80;
constexpr int kDefaultHeight = 25;
constexpr int kTextMode80 = 3;  // currmode reported for a colour text screen

struct Console {
    std::unique_ptr<Driver> drv;
    int width = kDefaultWidth;
    int height = kDefaultHeight;
    std::vector<Cell> cells = std::vector<Cell>(kDefaultWidth * kDefaultHeight);
    // Text window in screen coordinates, 1-based and inclusive.
    int left = 1, top = 1, right = kDefaultWidth, bottom = kDefaultHeight;
    // Cursor in window coordinates, 1-based; always inside the window.
    int curX = 1, curY = 1;
    int attr = 0x07;
    bool cursorVisible = true;
    // Scan code held back by getch() for its next call, or -1.
    int pendingScan = -1;

    int winWidth() const { return right - left + 1; }
    int winHeight() const { return bottom - top + 1; }
    Cell& at(int x, int y) { return cells[static_cast<std::size_t>(y - 1) * width + (x - 1)]; }

    bool rectOnScreen(int l, int t, int r, int b) const {
        return l >= 1 && t >= 1 && l <= r && t <= b && r <= width && b <= height;
    }

    void reset(int w, int h) {
        width = std::max(1, w);
        height = std::max(1, h);
        cells.assign(static_cast<std::size_t>(width) * height, Cell{});
        left = top = 1;
        right = width;
        bottom = height;
        curX = curY = 1;
        attr = 0x07;
        cursorVisible = true;
        pendingScan = -1;
        _wscroll = 1;
    }

    void blankRow(int y, int fromX, int toX) {
        const Cell blank{' ', static_cast<u8>(attr)};
        for (int x = fromX; x <= toX; ++x) at(x, y) = blank;
    }

    // Moves the window's rows up by one; the bottom row becomes blank.
    void scrollUp() {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x <= right; ++x) at(x, y) = at(x, y + 1);
        blankRow(bottom, left, right);
    }

    void lineFeed() {
        if (curY < winHeight())
            ++curY;
        else
            scrollUp();
    }

    void put(u8 c) {
        switch (c) {
        case 7:
            if (drv) drv->beep();
            return;
        case 8:
            if (curX > 1) --curX;
            return;
        case 10:
            lineFeed();
            return;
        case 13:
            curX = 1;
            return;
        default:
            break;
        }
        store(Cell{c, static_cast<u8>(attr)});
    }

    // Puts `cell` at the cursor and moves on, wrapping at the window's edge.
    void store(const Cell& cell) {
        at(left + curX - 1, top + curY - 1) = cell;
        if (++curX > winWidth()) {
            curX = 1;
            if (_wscroll) lineFeed();
        }
    }
};

Console& con() {
    static Console c;
    return c;
}

}  // namespace

void attach(std::unique_ptr<Driver> driver) {
    Console& c = con();
    c.drv = std::move(driver);
    if (c.drv)
        c.reset(c.drv->width(), c.drv->height());
    else
        c.reset(kDefaultWidth, kDefaultHeight);
}

void detach() { con().drv.reset(); }

void resize(int width, int height) {
    Console& c = con();
    c.width = std::max(1, width);
    c.height = std::max(1, height);
    c.cells.assign(static_cast<std::size_t>(c.width) * c.height, Cell{});
    c.left = c.top = 1;
    c.right = c.width;
    c.bottom = c.height;
    c.curX = c.curY = 1;
}

Driver* driver() { return con().drv.get(); }

void textattr(int attr) { con().attr = attr & 0xFF; }

void putch(int c) { con().put(static_cast<u8>(c)); }

void cputs(const char* s) {
    Console& c = con();
    for (; *s; ++s) c.put(static_cast<u8>(*s));
}

int cprintf(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    va_list again;
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, args);
    va_end(args);
    if (n < 0) {
        va_end(again);
        return n;
    }
    std::string text(static_cast<std::size_t>(n) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), fmt, again);
    va_end(again);
    Console& c = con();
    for (int i = 0; i < n; ++i) c.put(static_cast<u8>(text[i]));
    return n;
}

void gotoxy(int x, int y) {
    Console& c = con();
    if (x < 1 || y < 1 || x > c.winWidth() || y > c.winHeight()) return;
    c.curX = x;
    c.curY = y;
}

int wherex() { return con().curX; }
int wherey() { return con().curY; }

void window(int left, int top, int right, int bottom) {
    Console& c = con();
    if (!c.rectOnScreen(left, top, right, bottom)) return;
    c.left = left;
    c.top = top;
    c.right = right;
    c.bottom = bottom;
    c.curX = c.curY = 1;
}

void clrscr() {
    Console& c = con();
    for (int y = c.top; y <= c.bottom; ++y) c.blankRow(y, c.left, c.right);
    c.curX = c.curY = 1;
}

void clreol() {
    Console& c = con();
    c.blankRow(c.top + c.curY - 1, c.left + c.curX - 1, c.right);
}

int gettext(int left, int top, int right, int bottom, void* dest) {
    Console& c = con();
    if (!c.rectOnScreen(left, top, right, bottom)) return 0;
    u8* out = static_cast<u8*>(dest);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            const Cell& cell = c.at(x, y);
            *out++ = cell.ch;
            *out++ = cell.attr;
        }
    return 1;
}

int puttext(int left, int top, int right, int bottom, const void* src) {
    Console& c = con();
    if (!c.rectOnScreen(left, top, right, bottom)) return 0;
    const u8* in = static_cast<const u8*>(src);
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) {
            c.at(x, y) = Cell{in[0], in[1]};
            in += 2;
        }
    return 1;
}

int gettextCells(int left, int top, int right, int bottom, Cell* dest) {
    Console& c = con();
    if (!c.rectOnScreen(left, top, right, bottom)) return 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) *dest++ = c.at(x, y);
    return 1;
}

int puttextCells(int left, int top, int right, int bottom, const Cell* src) {
    Console& c = con();
    if (!c.rectOnScreen(left, top, right, bottom)) return 0;
    for (int y = top; y <= bottom; ++y)
        for (int x = left; x <= right; ++x) c.at(x, y) = *src++;
    return 1;
}

void putglyph(char32_t glyph, u8 standIn) {
    Console& c = con();
    c.store(Cell{standIn, static_cast<u8>(c.attr), glyph});
}

int movetext(int left, int top, int right, int bottom, int destLeft, int destTop) {
    Console& c = con();
    const int destRight = destLeft + (right - left);
    const int destBottom = destTop + (bottom - top);
    if (!c.rectOnScreen(left, top, right, bottom) ||
        !c.rectOnScreen(destLeft, destTop, destRight, destBottom))
        return 0;
    // Going through a copy makes any overlap safe.
    std::vector<Cell> block(static_cast<std::size_t>(right - left + 1) * (bottom - top + 1));
    gettextCells(left, top, right, bottom, block.data());
    puttextCells(destLeft, destTop, destRight, destBottom, block.data());
    return 1;
}

void gettextinfo(text_info* ti) {
    const Console& c = con();
    ti->winleft = c.left;
    ti->wintop = c.top;
    ti->winright = c.right;
    ti->winbottom = c.bottom;
    ti->attribute = c.attr;
    ti->normattr = 0x07;
    ti->currmode = kTextMode80;
    ti->screenheight = c.height;
    ti->screenwidth = c.width;
    ti->curx = c.curX;
    ti->cury = c.curY;
}

void _setcursortype(int type) { con().cursorVisible = type != _NOCURSOR; }

void flush() {
    Console& c = con();
    if (c.drv) c.drv->present(c.cells, c.left + c.curX - 2, c.top + c.curY - 2, c.cursorVisible);
}

Event getEvent() {
    Console& c = con();
    if (c.pendingScan >= 0) {
        const int scan = c.pendingScan;
        c.pendingScan = -1;
        return Event::ofKey(256 + scan);
    }
    // Without a terminal nobody can answer: behave as if Esc was pressed so
    // that every loop waiting for a key comes to an end.
    if (!c.drv) return Event::ofKey(kEsc);
    flush();
    return c.drv->readEvent();
}

int getch() {
    Console& c = con();
    if (c.pendingScan >= 0) {
        const int scan = c.pendingScan;
        c.pendingScan = -1;
        return scan;
    }
    Event e;
    do e = getEvent();
    while (e.type != EventType::Key);
    if (e.key > 255) {
        c.pendingScan = e.key - 256;
        return 0;
    }
    return e.key;
}

int getKey() {
    const int key = getch();
    if (key != 0) return key;
    return 256 + getch();
}

Cell cellAt(int x, int y) {
    Console& c = con();
    if (x < 1 || y < 1 || x > c.width || y > c.height) return Cell{};
    return c.at(x, y);
}

}  // namespace conio
