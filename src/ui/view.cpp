#include "ui/view.h"

#include "basic/spectrum_chars.h"
#include "console/conio.h"

using namespace conio;

const u8 keyBar[101] =
    "\a1\bHelp  \a 2\bSaveAs\a 3\bCtrlCd\a 4\bRlNum \a 5\bGoTo  "
    "\a 6\b      \a 7\b      \a 8\bShREM \a 9\b      \a 10\bQuit  ";

void showString(const u8* ptr, const u8* colors) {
    for (; *ptr != 0; ++ptr) {
        if (*ptr <= 8) textattr(colors[*ptr - 1]);
        else if (isGlyphCode(*ptr)) putglyph(glyphCodePoint(*ptr), glyphStandIn(*ptr));
        else putch(*ptr);
    }
}

void show(const Viewer& v) {
    window(1, 2, v.winCols, v.winRows + 1);
    textattr(v.colors[0]);
    clrscr();
    window(1, 1, v.winCols, v.winRows + 2);
    const SList& list = v.listing.list;
    long n = static_cast<long>(list.size()) - static_cast<long>(v.cur);
    if (n > v.winRows) n = v.winRows;
    for (long k = 0; k < n; ++k) {
        gotoxy(1, static_cast<int>(k) + 2);
        showString(list[v.cur + static_cast<unsigned>(k)], v.colors);
    }
}

// The row that a one-line scroll uncovers is cleared in the listing colour,
// so a scrolled band is cell for cell what a full repaint would draw.
static void clearRow(const Viewer& v, int row) {
    gotoxy(1, row);
    textattr(v.colors[0]);
    clreol();
}

void down(Viewer& v) {
    movetext(1, 3, v.winCols, v.winRows + 1, 1, 2);
    clearRow(v, v.winRows + 1);
    showString(v.listing.list[v.cur + static_cast<unsigned>(v.winRows)], v.colors);
    ++v.cur;
}

void up(Viewer& v) {
    movetext(1, 2, v.winCols, v.winRows, 1, 3);
    clearRow(v, 2);
    --v.cur;
    showString(v.listing.list[v.cur], v.colors);
}

void showTitle(const Viewer& v) {
    gotoxy(1, 1);
    textattr(v.colors[8]);
    clreol();
    cputs(v.title.c_str());
}

void showKeyBar(const Viewer& v) {
    gotoxy(1, v.winRows + 2);
    textattr(v.colors[6]);
    clreol();
    showString(keyBar, v.colors);
}
