// ncursesw terminal driver. The only file that talks to curses.
//
// Signals: the handlers only set flags and wake the key wait through a
// self-pipe; readEvent() acts on them in normal context (quit request,
// suspension, redraw after resume or resize). Crash signals restore the
// terminal with prepared bytes, then go on to the action that was there
// before (by default: the program dies).
#define NCURSES_WIDECHAR 1
#include "curses_driver.h"

#include <curses.h>
#include <term.h>

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "base/shown.h"
#include "console/escape_input.h"
#include "console/rgb_colours.h"
#include "base/cp437.h"

namespace conio {

namespace {

// ---------------------------------------------------------------------------
// State shared with the signal handlers.

volatile std::sig_atomic_t gActive = 0;  // full-screen mode is on
volatile std::sig_atomic_t gQuitSignal = 0;
volatile std::sig_atomic_t gSuspend = 0;
volatile std::sig_atomic_t gContinued = 0;
volatile std::sig_atomic_t gResized = 0;
int gWakeFd = -1;  // write end of the self-pipe

// The terminal keys are read from: standard input, or the controlling
// terminal when standard input is a file or a pipe.
int gInputFd = STDIN_FILENO;

// What restoreTerminal() needs, prepared while full-screen mode is entered.
termios gShellModes;
bool gHaveShellModes = false;
char gRestoreBytes[512];
volatile std::size_t gRestoreLength = 0;

constexpr int kQuitSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// Button reports in the SGR form, which carries any column and row; asked
// for directly, whatever the terminal description says about the mouse.
constexpr char kMouseOn[] = "\033[?1000h\033[?1006h";
constexpr char kMouseOff[] = "\033[?1006l\033[?1000l";
// How long the rest of a sequence that began with Esc may take to arrive.
constexpr int kSequenceWaitMs = 30;
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void writeAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
}

void wake() {
    const int saved = errno;
    if (gWakeFd >= 0) {
        const char byte = 0;
        [[maybe_unused]] const ssize_t n = ::write(gWakeFd, &byte, 1);
    }
    errno = saved;
}

void onQuitSignal(int sig) {
    gQuitSignal = sig;
    wake();
}
void onSuspend(int) {
    gSuspend = 1;
    wake();
}
void onContinue(int) {
    gContinued = 1;
    wake();
}
void onResize(int) {
    gResized = 1;
    wake();
}
// The actions that were in place for the crash signals before ours, so
// that a sanitizer's or a debugger's handler still gets the fault.
struct sigaction gPreviousCrashAction[std::size(kCrashSignals)];

void onCrash(int sig, siginfo_t* info, void*) {
    restoreTerminal();
    for (std::size_t i = 0; i < std::size(kCrashSignals); ++i)
        if (kCrashSignals[i] == sig) sigaction(sig, &gPreviousCrashAction[i], nullptr);
    // A signal sent by kill(), raise() or abort() is delivered again at once
    // (SA_NODEFER). A real fault repeats when the handler returns and then
    // reaches the previous action with its own details.
    if (!info || info->si_code <= 0) std::raise(sig);
}

void restoreAtExit() { restoreTerminal(); }

// ---------------------------------------------------------------------------
// Terminal facts that need no full-screen mode.

bool ttySize(int& cols, int& rows) {
    winsize ws{};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_col > 0 && ws.ws_row > 0) {
        cols = ws.ws_col;
        rows = ws.ws_row;
        return true;
    }
    return false;
}

int envNumber(const char* name) {
    const char* v = std::getenv(name);
    if (!v || !*v) return 0;
    char* end = nullptr;
    const long n = std::strtol(v, &end, 10);
    return *end == '\0' && n > 0 && n < 100000 ? static_cast<int>(n) : 0;
}

// The size of the terminal: the kernel's idea first, then the environment,
// then the terminal description (which must be loaded).
void measure(int& cols, int& rows) {
    if (ttySize(cols, rows)) return;
    cols = envNumber("COLUMNS");
    rows = envNumber("LINES");
    if (cols <= 0) cols = tigetnum(const_cast<char*>("cols"));
    if (rows <= 0) rows = tigetnum(const_cast<char*>("lines"));
    if (cols <= 0) cols = 80;
    if (rows <= 0) rows = 24;
}

bool localeIsUtf8() {
    const char* set = nl_langinfo(CODESET);
    return set && (std::strcmp(set, "UTF-8") == 0 || std::strcmp(set, "utf8") == 0);
}

// Wide characters need the user's character type; nothing else of the
// locale is taken, so number formatting stays the same everywhere. Where no
// locale is configured at all, UTF-8 is the best guess for a terminal.
void setUpLocale() {
    std::setlocale(LC_CTYPE, "");
    if (localeIsUtf8()) return;
    const auto unset = [](const char* name) {
        const char* v = std::getenv(name);
        return !v || !*v;
    };
    if (unset("LC_ALL") && unset("LC_CTYPE") && unset("LANG"))
        std::setlocale(LC_CTYPE, "C.UTF-8");
}

const char* capability(const char* name) {
    const char* s = tigetstr(const_cast<char*>(name));
    return s == reinterpret_cast<const char*>(-1) ? nullptr : s;
}

// DOS colour order (black, blue, green, cyan, red, magenta, brown, grey) to
// the terminal's (black, red, green, yellow, blue, magenta, cyan, white).
constexpr short kCursesColour[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN, COLOR_CYAN,
                                    COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// Lines of a box-drawing character, for terminals that cannot show the
// Unicode form: up 1, down 2, left 4, right 8; bytes 0xB3 to 0xDA.
constexpr u8 kBoxArms[0xDA - 0xB3 + 1] = {
    3,  7,  7,  7,  6,  6,  7,  3,  6,  5,  5,  5,  6,                      // B3..BF
    9,  13, 14, 11, 12, 15, 11, 11, 9,  10, 13, 14, 11, 12, 15, 13,         // C0..CF
    13, 14, 14, 9,  9,  10, 10, 15, 15, 5,  10,                             // D0..DA
};

const cchar_t* boxGlyph(int arms) {
    switch (arms) {
    case 3: return WACS_VLINE;
    case 12: return WACS_HLINE;
    case 10: return WACS_ULCORNER;
    case 6: return WACS_URCORNER;
    case 9: return WACS_LLCORNER;
    case 5: return WACS_LRCORNER;
    case 11: return WACS_LTEE;
    case 7: return WACS_RTEE;
    case 14: return WACS_TTEE;
    case 13: return WACS_BTEE;
    default: return WACS_PLUS;
    }
}

// The terminal's line-drawing stand-in for a byte, or nullptr.
const cchar_t* alternateGlyph(u8 b) {
    if (b >= 0xB3 && b <= 0xDA) return boxGlyph(kBoxArms[b - 0xB3]);
    switch (b) {
    case 0xB0: case 0xB1: case 0xB2: return WACS_CKBOARD;
    case 0xDB: case 0xDC: case 0xDD: case 0xDE: case 0xDF: case 0xFE: return WACS_BLOCK;
    case 0x07: case 0xF9: case 0xFA: return WACS_BULLET;
    case 0x18: case 0x1E: return WACS_UARROW;
    case 0x19: case 0x1F: return WACS_DARROW;
    case 0x1A: case 0x10: return WACS_RARROW;
    case 0x1B: case 0x11: return WACS_LARROW;
    case 0x04: return WACS_DIAMOND;
    case 0xF8: return WACS_DEGREE;
    case 0xF1: return WACS_PLMINUS;
    case 0xF2: return WACS_GEQUAL;
    case 0xF3: return WACS_LEQUAL;
    case 0xE3: return WACS_PI;
    case 0x9C: return WACS_STERLING;
    default: return nullptr;
    }
}

bool showable(char32_t u) {
    const wchar_t w = static_cast<wchar_t>(u);
    if (::wcwidth(w) != 1) return false;
    char buf[MB_LEN_MAX];
    std::mbstate_t state{};
    return std::wcrtomb(buf, w, &state) != static_cast<std::size_t>(-1);
}

// ---------------------------------------------------------------------------

class CursesDriver final : public Driver {
public:
    CursesDriver(int cols, int rows, int wakeRead, int wakeWrite, std::FILE* input)
        : width_(cols), height_(rows), wakeRead_(wakeRead), wakeWrite_(wakeWrite), input_(input) {
        gWakeFd = wakeWrite_;
        gInputFd = input_ ? ::fileno(input_) : STDIN_FILENO;
    }

    ~CursesDriver() override {
        leave();
        if (started_) {
            restoreSignals();
            delscreen(screen_);
        }
        gWakeFd = -1;
        ::close(wakeRead_);
        ::close(wakeWrite_);
        if (input_) std::fclose(input_);
        gInputFd = STDIN_FILENO;
    }

    CursesDriver(const CursesDriver&) = delete;
    CursesDriver& operator=(const CursesDriver&) = delete;

    int width() const override { return width_; }
    int height() const override { return height_; }

    void present(const std::vector<Cell>& cells, int cursorX, int cursorY,
                 bool cursorVisible) override {
        ensureActive();
        cursorX_ = cursorX;
        cursorY_ = cursorY;
        cursorVisible_ = cursorVisible;
        if (cells.size() != static_cast<std::size_t>(width_) * height_) {
            // A frame of the size before a resize: the resize event on its
            // way brings one of the new size.
            fullRedraw_ = true;
            return;
        }
        if (fullRedraw_ || shown_.size() != cells.size()) {
            shown_ = cells;
            repaint();
            return;
        }
        for (std::size_t i = 0; i < cells.size(); ++i)
            if (cells[i] != shown_[i]) {
                shown_[i] = cells[i];
                paint(static_cast<int>(i % width_), static_cast<int>(i / width_));
            }
        placeCursor();
        wrefresh(stdscr);
        showTrueColour();
    }

    Event readEvent() override {
        ensureActive();
        int idleWakes = 0;
        for (;;) {
            if (handleSignals()) return Event::ofResize(COLS, LINES);
            wint_t wc = 0;
            const int r = wget_wch(stdscr, &wc);
            if (r == ERR) {
                waitForInput(idleWakes);
                continue;
            }
            idleWakes = 0;
            if (r == KEY_CODE_YES && wc == KEY_RESIZE) {
                syncSize();
                repaint();
                return Event::ofResize(COLS, LINES);
            }
            if (r == OK && wc == 27) {
                if (const std::optional<Event> e = escapeSequence()) return *e;
                continue;
            }
            const int key = translate(r, wc);
            if (key > 0) return Event::ofKey(key);
        }
    }

    void beep() override {
        if (gActive) ::beep();
    }

private:
    struct Look {
        attr_t attrs = A_NORMAL;
        short pair = 0;
    };
    struct Glyph {
        wchar_t ch = L' ';
        attr_t attrs = A_NORMAL;  // A_ALTCHARSET for line-drawing stand-ins
    };

    // --- entering and leaving full-screen mode ----------------------------

    void ensureActive() {
        if (!started_) {
            start();
        } else if (!gActive) {
            // Someone called restoreTerminal(); come back like after Ctrl-Z.
            endwin();
            gActive = 1;
            afterResume();
        }
    }

    void start() {
        gHaveShellModes = ::tcgetattr(gInputFd, &gShellModes) == 0;
        // Our handlers go in first: curses then leaves these signals alone.
        installSignals();
        // The screen model takes the terminal's size from the kernel, and
        // COLUMNS and LINES only where the kernel knows none (see measure);
        // curses must draw for that same size, or a stale or made-up
        // COLUMNS would clip the screen with no word of it being too small.
        use_env(TRUE);
        use_tioctl(TRUE);
        screen_ = newterm(nullptr, stdout, input_ ? input_ : stdin);
        if (!screen_) {
            restoreSignals();
            throw std::runtime_error("kelmot: cannot initialise the terminal");
        }
        started_ = true;
        cbreak();
        noecho();
        nonl();
        intrflush(stdscr, FALSE);
        keypad(stdscr, TRUE);
        nodelay(stdscr, TRUE);
        set_escdelay(25);
        // The pointer reports are decoded here, not by curses.
        if (const char* kmous = capability("kmous")) define_key(kmous, 0);
        if (has_colors() && start_color() == OK) colourDepth_ = COLORS >= 16 ? 16 : 8;
        // A cell's own colours: 24-bit where COLORTERM says so (written
        // past curses, see showTrueColour), else the cube where there is one.
        cube_ = colourDepth_ > 0 && COLORS >= 256;
        trueColour_ = colourDepth_ > 0 && localeIsUtf8() && takesTrueColour(std::getenv("COLORTERM"));
        prepareGlyphs();
        prepareRestoreBytes();
        // Until curses has been left once and come back to, it takes itself
        // to be a terminfo program and writes out every cursor move at once:
        // a first screen in some thirty writes, each waking the terminal.
        // Leaving now, before anything is shown, makes the first refresh
        // the return from a suspension, as after Ctrl-Z, and a screen a few
        // writes. The terminal modes set above are kept for that return.
        endwin();
        gActive = 1;
        mouseReports(true);
        static bool atExitRegistered = false;
        if (!atExitRegistered) atExitRegistered = std::atexit(restoreAtExit) == 0;
        fullRedraw_ = true;
    }

    void leave() {
        if (!gActive) return;
        gActive = 0;
        mouseReports(false);
        if (cursorState_ == 0) curs_set(1);
        endwin();
    }

    static void mouseReports(bool on) {
        std::fflush(stdout);
        writeAll(STDOUT_FILENO, on ? kMouseOn : kMouseOff, std::strlen(on ? kMouseOn : kMouseOff));
    }

    // Ctrl-Z: give the terminal back, stop, and come back whole.
    void suspend() {
        leave();
        struct sigaction dfl{}, ours{};
        dfl.sa_handler = SIG_DFL;
        sigemptyset(&dfl.sa_mask);
        sigaction(SIGTSTP, &dfl, &ours);
        std::raise(SIGTSTP);
        sigaction(SIGTSTP, &ours, nullptr);
        gActive = 1;
        afterResume();
    }

    void afterResume() {
        mouseReports(true);
        cursorState_ = -1;
        gContinued = 0;
        gResized = 0;
        syncSize();
        clearok(curscr, TRUE);
        fullRedraw_ = true;
        repaint();
    }

    void installSignals() {
        const auto install = [this](int sig, const struct sigaction& sa) {
            struct sigaction old{};
            sigaction(sig, nullptr, &old);
            saved_.emplace_back(sig, old);
            // A signal the shell told us to ignore (a background job) stays
            // ignored.
            if (old.sa_handler == SIG_IGN && sig != SIGWINCH && sig != SIGCONT) return;
            sigaction(sig, &sa, nullptr);
        };
        const auto action = [](void (*handler)(int)) {
            struct sigaction sa{};
            sa.sa_handler = handler;
            sa.sa_flags = SA_RESTART;
            sigemptyset(&sa.sa_mask);
            return sa;
        };
        for (int sig : kQuitSignals) install(sig, action(onQuitSignal));
        install(SIGTSTP, action(onSuspend));
        install(SIGCONT, action(onContinue));
        install(SIGWINCH, action(onResize));
        struct sigaction crash{};
        crash.sa_sigaction = onCrash;
        crash.sa_flags = SA_SIGINFO | SA_RESETHAND | SA_NODEFER;
        sigemptyset(&crash.sa_mask);
        for (std::size_t i = 0; i < std::size(kCrashSignals); ++i) {
            sigaction(kCrashSignals[i], nullptr, &gPreviousCrashAction[i]);
            install(kCrashSignals[i], crash);
        }
    }

    void restoreSignals() {
        for (const auto& [sig, old] : saved_) sigaction(sig, &old, nullptr);
        saved_.clear();
    }

    // The bytes that undo full-screen mode without curses: attributes and
    // colours off, cursor to the bottom line and visible, keypad back, the
    // normal screen.
    void prepareRestoreBytes() {
        std::string bytes;
        for (const char* cap : {"sgr0", "op"})
            if (const char* s = capability(cap)) bytes += s;
        if (const char* cup = capability("cup"))
            if (const char* s = tiparm(cup, LINES > 0 ? LINES - 1 : 0, 0)) bytes += s;
        bytes += kMouseOff;
        for (const char* cap : {"cnorm", "rmkx", "rmcup"})
            if (const char* s = capability(cap)) bytes += s;
        gRestoreLength = 0;
        const std::size_t n = std::min(bytes.size(), sizeof gRestoreBytes);
        std::memcpy(gRestoreBytes, bytes.data(), n);
        gRestoreLength = n;
    }

    // --- drawing ------------------------------------------------------------

    void prepareGlyphs() {
        for (int b = 0; b < 256; ++b) {
            const char32_t u = cp437::toUnicode(static_cast<u8>(b));
            Glyph& g = glyphs_[b];
            if (showable(u)) {
                g = {static_cast<wchar_t>(u), A_NORMAL};
                continue;
            }
            g = {L'?', A_NORMAL};
            if (const cchar_t* alt = alternateGlyph(static_cast<u8>(b))) {
                wchar_t w[CCHARW_MAX + 1] = {};
                attr_t attrs = A_NORMAL;
                short pair = 0;
                if (getcchar(alt, w, &attrs, &pair, nullptr) == OK && w[0] != 0 &&
                    (w[0] < 0x80 ? w[0] >= 0x20 && w[0] < 0x7F : showable(static_cast<char32_t>(w[0]))))
                    g = {w[0], attrs & A_ALTCHARSET};
            }
        }
    }

    short pairFor(short fg, short bg) {
        const int key = fg * 256 + bg;
        if (const auto it = pairs_.find(key); it != pairs_.end()) return it->second;
        if (nextPair_ >= COLOR_PAIRS || nextPair_ > SHRT_MAX || fg >= COLORS || bg >= COLORS ||
            init_pair(static_cast<short>(nextPair_), fg, bg) != OK)
            return -1;
        const short pair = static_cast<short>(nextPair_++);
        pairs_.emplace(key, pair);
        return pair;
    }

    const Look& look(u8 attr) {
        Look& l = looks_[attr];
        if (lookReady_[attr]) return l;
        lookReady_[attr] = true;
        const int fg = attr & 0x0F;
        const int bg = attr >> 4;
        const auto colour = [](int dos) {
            return static_cast<short>(kCursesColour[dos & 7] + (dos & 8 ? 8 : 0));
        };
        if (colourDepth_ == 0) {
            if (bg != 0) l.attrs |= A_REVERSE;
            if (fg & 8) l.attrs |= A_BOLD;
            return l;
        }
        short cf = colour(fg), cb = colour(bg);
        if (colourDepth_ == 8) {
            // Eight colours: bright text in bold, bright backgrounds folded.
            if (fg & 8) l.attrs |= A_BOLD;
            cf = colour(fg & 7);
            cb = colour(bg & 7);
        }
        const short pair = pairFor(cf, cb);
        if (pair >= 0) {
            l.pair = pair;
        } else if (bg != 0) {
            l.attrs |= A_REVERSE;  // out of colour pairs: keep at least the contrast
        }
        return l;
    }

    void paint(int x, int y) {
        if (x >= COLS || y >= LINES) return;
        const Cell& cell = shown_[static_cast<std::size_t>(y) * width_ + x];
        Glyph g = glyphs_[cell.ch];
        if (cell.glyph != 0 && showable(cell.glyph)) g = {static_cast<wchar_t>(cell.glyph), A_NORMAL};
        Look l = look(cell.attr);
        if (cell.hasRgb() && cube_) {
            // curses keeps the cube's colours for the cell; a 24-bit
            // terminal gets the cell's own written over them.
            const short pair = pairFor(static_cast<short>(cubeIndex(cell.fgRgb)), static_cast<short>(cubeIndex(cell.bgRgb)));
            if (pair >= 0) l = Look{A_NORMAL, pair};
            if (trueColour_) trueColourRows_.push_back(y);
        }
        const wchar_t text[2] = {g.ch, L'\0'};
        cchar_t cc;
        setcchar(&cc, text, l.attrs | g.attrs, l.pair, nullptr);
        // The bottom-right cell reports an error because the cursor cannot
        // move past it; the cell is written all the same.
        mvwadd_wch(stdscr, y, x, &cc);
    }

    // Everything again: the model clipped to the terminal, the rest blank.
    void repaint() {
        const Look& blank = look(0x07);
        cchar_t bg;
        const wchar_t space[2] = {L' ', L'\0'};
        setcchar(&bg, space, blank.attrs, blank.pair, nullptr);
        wbkgrndset(stdscr, &bg);
        werase(stdscr);
        if (!shown_.empty())
            for (int y = 0; y < height_ && y < LINES; ++y)
                for (int x = 0; x < width_ && x < COLS; ++x) paint(x, y);
        fullRedraw_ = false;
        placeCursor();
        wrefresh(stdscr);
        showTrueColour();
    }

    // The cells with colours of their own, written again in 24-bit colour
    // behind curses' back: curses knows them in the cube's colours. All of
    // them on each row where one was painted since the last refresh: to
    // save cursor moves curses may send unchanged cells of a row it
    // updates again. Then the attributes back to normal, as curses leaves
    // them after a refresh, and the cursor where curses has it.
    void showTrueColour() {
        if (trueColourRows_.empty()) return;
        std::sort(trueColourRows_.begin(), trueColourRows_.end());
        trueColourRows_.erase(std::unique(trueColourRows_.begin(), trueColourRows_.end()), trueColourRows_.end());
        std::string bytes;
        for (int y : trueColourRows_)
            for (int x = 0; x < width_ && x < COLS; ++x)
                if (const Cell& cell = shown_[static_cast<std::size_t>(y) * width_ + x]; cell.hasRgb())
                    bytes += trueColourCell(x, y, cell);
        trueColourRows_.clear();
        char back[32];
        std::snprintf(back, sizeof back, "\033[0m\033[%d;%dH", getcury(curscr) + 1, getcurx(curscr) + 1);
        bytes += back;
        writeAll(STDOUT_FILENO, bytes.data(), bytes.size());
    }

    void setCursor(int state) {
        if (state == cursorState_) return;
        curs_set(state);
        cursorState_ = state;
    }

    void placeCursor() {
        const bool inside = cursorX_ >= 0 && cursorY_ >= 0 && cursorX_ < width_ && cursorY_ < height_ &&
                            cursorX_ < COLS && cursorY_ < LINES;
        if (cursorVisible_ && inside) {
            wmove(stdscr, cursorY_, cursorX_);
            setCursor(1);
        } else {
            setCursor(0);
        }
    }

    void syncSize() {
        int cols = 0, rows = 0;
        if (ttySize(cols, rows) && (cols != COLS || rows != LINES)) {
            resizeterm(rows, cols);
            prepareRestoreBytes();
        }
        if (COLS != width_ || LINES != height_) {
            // The frame shown was for the old size; the next one comes
            // from a model of the new size.
            width_ = COLS;
            height_ = LINES;
            shown_.clear();
        }
        fullRedraw_ = true;
    }

    // The rest of a sequence that began with Esc: a pointer report, a key
    // we do not know (dropped), or nothing at all, which is a lone Esc.
    std::optional<Event> escapeSequence() {
        std::vector<int> after;
        while (!escapeSequenceComplete(after)) {
            wint_t wc = 0;
            int r = wget_wch(stdscr, &wc);
            if (r == ERR && inputWithin(kSequenceWaitMs)) r = wget_wch(stdscr, &wc);
            if (r == ERR) break;
            // A key curses knew, or a second Esc: the first Esc came with it
            // (Alt+key), unless nothing else came before the second Esc.
            if (r == KEY_CODE_YES) return std::nullopt;
            if (wc == 27 && after.empty()) {
                unget_wch(27);
                return Event::ofKey(kEsc);
            }
            after.push_back(static_cast<int>(wc));
        }
        if (after.empty()) return Event::ofKey(kEsc);
        if (!escapeSequenceComplete(after)) return std::nullopt;
        return decodeEscapeSequence(after);
    }

    bool inputWithin(int ms) {
        pollfd fd = {gInputFd, POLLIN, 0};
        return ::poll(&fd, 1, ms) > 0 && (fd.revents & POLLIN);
    }

    // --- input --------------------------------------------------------------

    // Acts on the signals that arrived; true when the terminal may have a
    // new size.
    bool handleSignals() {
        if (gQuitSignal) {
            const int sig = gQuitSignal;
            gQuitSignal = 0;
            throw QuitRequest{sig};
        }
        if (gSuspend) {
            gSuspend = 0;
            suspend();
        }
        if (gContinued || gResized) {
            // A plain SIGCONT (kill -STOP / -CONT) or a new window size.
            gContinued = 0;
            gResized = 0;
            syncSize();
            clearok(curscr, TRUE);
            repaint();
            return true;
        }
        return false;
    }

    // Sleeps until the terminal or a signal has something for us.
    void waitForInput(int& idleWakes) {
        pollfd fds[2] = {{gInputFd, POLLIN, 0}, {wakeRead_, POLLIN, 0}};
        const int n = ::poll(fds, 2, -1);
        if (n < 0) return;  // EINTR: a signal, looked at by the caller
        if (fds[1].revents & POLLIN) {
            char drain[64];
            while (::read(wakeRead_, drain, sizeof drain) > 0) {
            }
        }
        if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) throw QuitRequest{SIGHUP};
        // Input that curses keeps reporting as nothing: the terminal is gone.
        if ((fds[0].revents & POLLIN) && ++idleWakes > 100) throw QuitRequest{SIGHUP};
    }

    int translate(int r, wint_t wc) {
        if (r == KEY_CODE_YES) {
            if (wc >= static_cast<wint_t>(KEY_F(1)) && wc <= static_cast<wint_t>(KEY_F(10)))
                return kF1 + static_cast<int>(wc - KEY_F(1));
            switch (wc) {
            case KEY_HOME: case KEY_FIND: case KEY_A1: return kHome;
            case KEY_UP: return kUp;
            case KEY_PPAGE: case KEY_A3: return kPgUp;
            case KEY_LEFT: return kLeft;
            case KEY_RIGHT: return kRight;
            case KEY_END: case KEY_SELECT: case KEY_C1: return kEnd;
            case KEY_DOWN: return kDown;
            case KEY_NPAGE: case KEY_C3: return kPgDn;
            case KEY_IC: return kInsert;
            case KEY_DC: return kDelete;
            case KEY_ENTER: return kEnter;
            case KEY_BACKSPACE: return kBackspace;
            case KEY_BTAB: return kBackTab;
            default: return 0;
            }
        }
        switch (wc) {
        case L'\n': case L'\r': return kEnter;
        case 127: case 8: return kBackspace;
        case 3: throw QuitRequest{SIGINT};  // Ctrl-C when the terminal is raw
        case 0: return 0;
        default: break;
        }
        if (wc < 127) return static_cast<int>(wc);
        // Typed glyphs of the control range (a smiley, say) would come out as
        // control codes; only the upper half of the code page is taken.
        const u8 code = cp437::fromUnicode(static_cast<char32_t>(wc));
        return code >= 128 ? code : 0;
    }

    int width_;
    int height_;
    int wakeRead_;
    int wakeWrite_;
    std::FILE* input_;  // the controlling terminal, when keys come from there
    SCREEN* screen_ = nullptr;
    bool started_ = false;
    int colourDepth_ = 0;  // 0 monochrome, 8 or 16 colours
    bool cube_ = false;        // 256 colours for cells with their own
    bool trueColour_ = false;  // 24-bit colours for them
    std::vector<int> trueColourRows_;
    std::vector<Cell> shown_;  // the last presented frame
    bool fullRedraw_ = true;
    int cursorX_ = 0;
    int cursorY_ = 0;
    bool cursorVisible_ = false;
    int cursorState_ = -1;  // what curs_set was last told, -1 unknown
    std::array<Glyph, 256> glyphs_{};
    std::array<Look, 256> looks_{};
    std::array<bool, 256> lookReady_{};
    std::map<int, short> pairs_;
    int nextPair_ = 1;
    std::vector<std::pair<int, struct sigaction>> saved_;
};

}  // namespace

void restoreTerminal() {
    if (!gActive) return;
    gActive = 0;
    writeAll(STDOUT_FILENO, gRestoreBytes, gRestoreLength);
    if (gHaveShellModes) ::tcsetattr(gInputFd, TCSANOW, &gShellModes);
}

// Keys come from standard input when it is a terminal; otherwise (the
// program was fed through a pipe) from the controlling terminal, as less
// does. Returns false when there is none.
bool openKeyInput(std::FILE*& input) {
    input = nullptr;
    if (::isatty(STDIN_FILENO)) return true;
    const int fd = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    input = ::fdopen(fd, "r");
    if (!input) ::close(fd);
    return input != nullptr;
}

std::unique_ptr<Driver> makeCursesDriver(std::string& error) {
    if (!::isatty(STDOUT_FILENO)) {
        error = "kelmot: standard output must be a terminal";
        return nullptr;
    }
    std::FILE* input = nullptr;
    if (!openKeyInput(input)) {
        error = "kelmot: no terminal to read keys from";
        return nullptr;
    }
    // Closes the terminal file on the ways out below.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> inputOwner(input, [](std::FILE* f) {
        return f ? std::fclose(f) : 0;
    });
    setUpLocale();
    int status = 0;
    if (setupterm(nullptr, STDOUT_FILENO, &status) != OK) {
        const char* term = std::getenv("TERM");
        error = term && *term ? std::string("kelmot: unknown terminal type \"") + shownText(term) + "\""
                              : std::string("kelmot: the terminal type is not set (TERM)");
        return nullptr;
    }
    if (!capability("cup")) {
        const char* term = std::getenv("TERM");
        error = std::string("kelmot: terminal type \"") + shownText(term ? term : "") +
                "\" cannot position the cursor";
        del_curterm(cur_term);
        return nullptr;
    }
    int cols = 0, rows = 0;
    measure(cols, rows);
    // The full-screen mode loads its own description later.
    del_curterm(cur_term);
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = std::string("kelmot: cannot set up the key wait: ") + std::strerror(errno);
        return nullptr;
    }
    return std::make_unique<CursesDriver>(cols, rows, wake[0], wake[1], inputOwner.release());
}

}  // namespace conio
