#include "view.h"

#include "console/conio.h"
#include "geometry.h"
#include "listing.h"
#include "palette.h"

using namespace conio;

char title[80];

const u8 keyBar[101] =
    "\a1\bHelp  \a 2\bSaveAs\a 3\bCtrlCd\a 4\bRlNum \a 5\bGoTo  "
    "\a 6\b      \a 7\b      \a 8\bShREM \a 9\b      \a 10\bQuit  ";

void showString(const u8* ptr) {
    for (; *ptr != 0; ++ptr) {
        if (*ptr <= 8) textattr(colors[*ptr - 1]);
        else putch(*ptr);
    }
}

void show() {
    window(1, 2, winCols, winRows + 1);
    textattr(colors[0]);
    clrscr();
    window(1, 1, winCols, winRows + 2);
    long n = static_cast<long>(list.size()) - static_cast<long>(cur);
    if (n > winRows) n = winRows;
    for (long k = 0; k < n; ++k) {
        gotoxy(1, static_cast<int>(k) + 2);
        showString(list[cur + static_cast<unsigned>(k)]);
    }
}

// The row that a one-line scroll uncovers is cleared in the listing colour,
// so a scrolled band is cell for cell what a full repaint would draw.
static void clearRow(int row) {
    gotoxy(1, row);
    textattr(colors[0]);
    clreol();
}

void down() {
    movetext(1, 3, winCols, winRows + 1, 1, 2);
    clearRow(winRows + 1);
    showString(list[cur + static_cast<unsigned>(winRows)]);
    ++cur;
}

void up() {
    movetext(1, 2, winCols, winRows, 1, 3);
    clearRow(2);
    --cur;
    showString(list[cur]);
}

void showTitle() {
    gotoxy(1, 1);
    textattr(colors[8]);
    clreol();
    cputs(title);
}

void showKeyBar() {
    gotoxy(1, winRows + 2);
    textattr(colors[6]);
    clreol();
    showString(keyBar);
}
