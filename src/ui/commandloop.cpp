#include "ui/commandloop.h"

#include <optional>

#include "console/conio.h"
#include "ui/find.h"
#include "ui/gotoline.h"
#include "ui/help.h"
#include "ui/save.h"
#include "ui/screen.h"
#include "ui/view.h"
#include "ui/win.h"

using namespace conio;

namespace {

// Lets a pointer press stand in for the key: the right button quits, the
// left one scrolls in the upper or lower half of the screen or presses a
// key-bar button.
int pointerOverride(int key, Mouse& mouse, unsigned lastRow) {
    mouse.GetMouseButton();
    if (mouse.Button == 2) {
        waitForRelease(mouse);
        key = kEsc;
    }
    if (mouse.Button == 1) {
        mouse.GetMousePosition();
        const unsigned half = lastRow / 2;
        if (mouse.CoordY > 0 && mouse.CoordY < half) {
            key = kUp;
        } else if (mouse.CoordY > half && mouse.CoordY < lastRow) {
            key = kDown;
        } else {
            waitForRelease(mouse);
            mouse.GetMousePosition();
            if (mouse.CoordY == lastRow && mouse.CoordX < 80) key = kF1 + static_cast<int>(mouse.CoordX / 8);
        }
    }
    return key;
}

// Keys terminal users' hands know from less, as the viewer's own keys.
int lessKey(int key) {
    switch (key) {
        case 'q': return kF10;
        case ' ': return kPgDn;
        case 'b': return kPgUp;
        case 'j': return kDown;
        case 'k': return kUp;
        case 'g': return kHome;
        case 'G': return kEnd;
        default: return key;
    }
}

// The command a piece of input stands for: a key, or what a pointer press
// stands for; 0 for input that means nothing here. A press acts as soon as
// it arrives.
int commandFor(Viewer& v, const Event& event) {
    const bool press = event.type == EventType::Pointer && event.action == PointerAction::Press;
    if (event.type != EventType::Key && !press) return 0;
    const unsigned lastRow = static_cast<unsigned>(v.winRows + 1);
    return pointerOverride(event.type == EventType::Key ? lessKey(event.key) : 0, v.mouse, lastRow);
}

// Switches one display flag and decodes again, keeping the BASIC line that
// was on the first listing row there.
void switchFlag(Viewer& v, bool& f) {
    f = !f;
    const unsigned basicLine = v.listing.lineList2(v.cur);
    v.decode();
    v.cur = v.listing.lineList[basicLine];
}

// Switches one of the reading aids, which change how lines look but not
// which lines there are: the same BASIC line, by its place in the
// program, stays on top.
void switchAid(Viewer& v, bool& aid) {
    aid = !aid;
    const std::size_t top = v.listing.programLineOf(v.cur);
    v.decode();
    if (top < v.listing.firstLine.size()) v.cur = v.listing.firstLine[top];
}

// Brings the next (or previous) lying number's line to the top.
bool jumpToLying(Viewer& v, bool next) {
    if (!v.flags.audit) return false;
    std::optional<unsigned> found;
    for (const TextPos& p : v.lying) {
        const unsigned line = v.displayLineOf(p.line, p.offset);
        if (next && line > v.cur) {
            found = line;
            break;
        }
        if (!next && line < v.cur) found = line;
    }
    if (!found) {
        v.notice = next ? "No lying number below" : "No lying number above";
        return false;
    }
    v.cur = *found;
    return true;
}

// Carries out a movement key; true when the band needs a full repaint.
bool move(Viewer& v, int key) {
    const unsigned rows = static_cast<unsigned>(v.winRows);
    const unsigned size = v.listing.list.size();
    const unsigned linesLeft = size - v.cur;
    unsigned& cur = v.cur;
    switch (key) {
        case kHome:
            if (cur == 0) return false;
            cur = 0;
            return true;
        case kEnd:
            if (linesLeft <= rows) return false;
            cur = size - rows;
            return true;
        case kUp:
            if (cur != 0) {
                v.mouse.HideMouse();
                up(v);
                v.mouse.ShowMouse();
            }
            return false;
        case kDown:
            if (linesLeft > rows) {
                v.mouse.HideMouse();
                down(v);
                v.mouse.ShowMouse();
            }
            return false;
        case kPgUp:
            if (cur == 0) return false;
            cur = cur + 1 > rows ? cur - (rows - 1) : 0;
            return true;
        case kPgDn:
            if (linesLeft <= rows) return false;
            cur = cur + rows - 1;
            return true;
        default:
            return false;
    }
}

// Carries out one command other than quitting; true when the band needs a
// full repaint.
bool command(Viewer& v, int key) {
    switch (key) {
        case kF1:
            help(v);
            textattr(v.colors[0]);
            return false;
        case kF2:
            save(v);
            textattr(v.colors[0]);
            return false;
        case kF3:
            switchFlag(v, v.flags.codes);
            return true;
        case kF4:
            switchFlag(v, v.flags.numbers);
            return true;
        case kF8:
            switchFlag(v, v.flags.comments);
            return true;
        case 'u':
            switchAid(v, v.flags.spectrumChars);
            return true;
        case 'a':
            switchAid(v, v.flags.audit);
            showTitle(v);
            return true;
        case ']':
        case '[':
            return jumpToLying(v, key == ']');
        case 'v':
            switchAid(v, v.showVariables);
            return true;
        case '/':
        case '?':
            return askFind(v, key == '/');
        case 'n':
        case 'N':
            return findAgain(v, key == 'n');
        case kF5: {
            const int inputResult = input(v);
            textattr(v.colors[0]);
            if (inputResult == -1) return false;
            v.cur = v.listing.lineList[static_cast<unsigned>(inputResult)];
            return true;
        }
        default:
            return move(v, key);
    }
}

// Lines one notch of the wheel scrolls.
constexpr int kWheelLines = 3;

bool isWheel(const Event& event) {
    return event.type == EventType::Pointer &&
           (event.action == PointerAction::WheelUp || event.action == PointerAction::WheelDown);
}

bool isQuit(int key) { return key == kEsc || key == kF10; }

// A notice stands on the key bar row until the next command.
void showNotice(Viewer& v) {
    if (v.notice.empty()) return;
    gotoxy(1, v.winRows + 2);
    textattr(v.colors[6]);
    clreol();
    std::string text = v.notice;
    if (static_cast<int>(text.size()) > v.winCols - 1) text.resize(static_cast<std::size_t>(v.winCols - 1));
    cputs(text.c_str());
    textattr(v.colors[0]);
    v.notice.clear();
    v.noticeShown = true;
}

void dropNotice(Viewer& v) {
    if (!v.noticeShown) return;
    showKeyBar(v);
    textattr(v.colors[0]);
    v.noticeShown = false;
}

}  // namespace

LoopEnd commandLoop(Viewer& v) {
    for (;;) {
        const Event event = nextEvent(v.mouse);
        if (event.type == EventType::Resize) {
            applyResize(v, event.width, event.height);
            continue;
        }
        if (!v.fits) {
            // Only the ways out work until the terminal is large enough.
            if (event.type == EventType::Key && isQuit(lessKey(event.key)))
                return lessKey(event.key) == kEsc ? LoopEnd::Escape : LoopEnd::Quit;
            continue;
        }
        if (isWheel(event)) {
            const int key = event.action == PointerAction::WheelUp ? kUp : kDown;
            for (int i = 0; i < kWheelLines; ++i) command(v, key);
            continue;
        }
        const int key = commandFor(v, event);
        if (isQuit(key)) return key == kEsc ? LoopEnd::Escape : LoopEnd::Quit;
        if (key != 0) dropNotice(v);
        if (command(v, key)) {
            v.mouse.HideMouse();
            show(v);
            v.mouse.ShowMouse();
        }
        showNotice(v);
    }
}

void quitScreen(Viewer& v) {
    v.mouse.HideMouse();
    leaveScreen();
}

void leaveScreen() {
    _setcursortype(_NORMALCURSOR);
    textattr(7);
    text_info screen;
    gettextinfo(&screen);
    window(1, 1, screen.screenwidth, screen.screenheight);
    clrscr();
    // A terminal without a separate full-screen page keeps what it shows
    // last: leave it blank rather than with the listing.
    flush();
}
