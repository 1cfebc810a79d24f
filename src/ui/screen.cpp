#include "ui/screen.h"

#include <string>

#include "console/conio.h"
#include "ui/view.h"

void drawTooSmall(int width, int height) {
    std::string text = "Terminal too small: " + std::to_string(kMinCols) + "x" + std::to_string(kMinRows) +
                       " needed, " + std::to_string(width) + "x" + std::to_string(height) + " given";
    if (static_cast<int>(text.size()) > width) text.resize(static_cast<std::size_t>(width));
    conio::window(1, 1, width, height);
    conio::textattr(0x07);
    conio::clrscr();
    conio::gotoxy((width - static_cast<int>(text.size())) / 2 + 1, (height + 1) / 2);
    conio::cputs(text.c_str());
}

void drawScreen(Viewer& v) {
    // The key bar fills the bottom-right cell, which must not scroll the
    // screen even while a pop-up window has scrolling on.
    const int scroll = conio::_wscroll;
    conio::_wscroll = 0;
    conio::window(1, 1, v.winCols, v.winRows + 2);
    showTitle(v);
    showKeyBar(v);
    show(v);
    conio::textattr(v.colors[0]);
    conio::_wscroll = scroll;
}

bool applyResize(Viewer& v, int width, int height) {
    conio::resize(width, height);
    v.fits = width >= kMinCols && height >= kMinRows;
    if (!v.fits) {
        drawTooSmall(width, height);
        return false;
    }
    v.winRows = height - 2;
    if (width != v.winCols) v.layOutAt(width);
    // A taller screen may leave fewer lines below the top than rows: the
    // view stays put, as after PgDn, rather than jumping.
    v.mouse.SetMouseSpace(0, 0, (width - 1) * 8, (height - 1) * 8);
    drawScreen(v);
    return true;
}
