#include "commandloop.h"

#include "console/conio.h"
#include "decoder.h"
#include "geometry.h"
#include "getkey.h"
#include "gotoline.h"
#include "help.h"
#include "listing.h"
#include "mouse.h"
#include "palette.h"
#include "save.h"
#include "view.h"

using namespace conio;

namespace {

void waitForRelease() {
    while (GetMouseButton() != 0) {
    }
}

// Lets a pointer press stand in for the key: the right button quits, the
// left one scrolls in the upper or lower half of the screen or presses a
// key-bar button.
int pointerOverride(int key, unsigned lastRow) {
    GetMouseButton();
    if (Button == 2) {
        waitForRelease();
        key = kEsc;
    }
    if (Button == 1) {
        GetMousePosition();
        unsigned half = lastRow / 2;
        if (CoordY > 0 && CoordY < half) {
            key = kUp;
        } else if (CoordY > half && CoordY < lastRow) {
            key = kDown;
        } else {
            waitForRelease();
            GetMousePosition();
            if (CoordY == lastRow && CoordX < 80) key = kF1 + static_cast<int>(CoordX / 8);
        }
    }
    return key;
}

// Switches one display flag and decodes again, keeping the BASIC line that
// was on the first listing row there.
void switchFlag(u8& f) {
    toggleFlag(f);
    unsigned basicLine = lineList2(cur);
    decodeBasic();
    cur = lineList[basicLine];
}

}  // namespace

void commandLoop(unsigned lastRow) {
    const unsigned rows = static_cast<unsigned>(winRows);
    for (;;) {
        bool redraw = false;
        unsigned linesLeft = list.size() - cur;
        int key = pointerOverride(getKey(), lastRow);
        switch (key) {
            case kEsc:
            case kF10:
                return;
            case kF1:
                help();
                textattr(colors[0]);
                break;
            case kF2:
                save();
                textattr(colors[0]);
                break;
            case kF3:
                switchFlag(flag[1]);
                redraw = true;
                break;
            case kF4:
                switchFlag(flag[0]);
                redraw = true;
                break;
            case kF8:
                switchFlag(flag[2]);
                redraw = true;
                break;
            case kF5: {
                int inputResult = input();
                textattr(colors[0]);
                if (inputResult != -1) {
                    cur = lineList[static_cast<unsigned>(inputResult)];
                    redraw = true;
                }
                break;
            }
            case kHome:
                if (cur != 0) {
                    cur = 0;
                    redraw = true;
                }
                break;
            case kEnd:
                if (linesLeft > rows) {
                    cur = list.size() - rows;
                    redraw = true;
                }
                break;
            case kUp:
                if (cur != 0) {
                    HideMouse();
                    up();
                    ShowMouse();
                }
                break;
            case kDown:
                if (linesLeft > rows) {
                    HideMouse();
                    down();
                    ShowMouse();
                }
                break;
            case kPgUp:
                if (cur != 0) {
                    cur = cur + 1 > rows ? cur - (rows - 1) : 0;
                    redraw = true;
                }
                break;
            case kPgDn:
                if (linesLeft > rows) {
                    cur = cur + rows - 1;
                    redraw = true;
                }
                break;
            default:
                break;
        }
        if (redraw) {
            HideMouse();
            show();
            ShowMouse();
        }
    }
}

void quitScreen() {
    _setcursortype(_NORMALCURSOR);
    HideMouse();
    textattr(7);
    window(1, 1, winCols, winRows + 2);
    clrscr();
    // A terminal without a separate full-screen page keeps what it shows
    // last: leave it blank rather than with the listing.
    flush();
}
