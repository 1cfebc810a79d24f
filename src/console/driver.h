// What the console model needs from a terminal: its size, a way to show the
// model's cells, and input as events (keys, pointer, resizes). The curses driver talks to a real terminal;
// the scripted driver serves tests.
#pragma once

#include <vector>

#include "types.h"

namespace conio {

// One screen cell: a code page 437 character and a DOS attribute
// (background in the high nibble, foreground in the low nibble). A glyph
// the code page lacks (the Spectrum's block graphics, say) is carried as
// its Unicode code point; `ch` then holds a stand-in from the code page.
// A cell of a picture may carry colours of its own, as 0xRRGGBB: a
// terminal that takes them shows those (24-bit or the nearest of the 256
// colours), any other the attribute's, which then holds the nearest of the
// console's colours.
inline constexpr u32 kNoRgb = 0xFF000000;

struct Cell {
    u8 ch = ' ';
    u8 attr = 0x07;
    char32_t glyph = 0;  // 0: the code page character `ch`
    u32 fgRgb = kNoRgb;
    u32 bgRgb = kNoRgb;
    bool hasRgb() const { return fgRgb != kNoRgb; }
    friend bool operator==(const Cell&, const Cell&) = default;
};

// Key codes: a character key as its code page 437 code (1..255), a
// function or cursor key as 256 plus its scan code (F1 = 315, Up = 328).
enum KeyCode : int {
    kBackspace = 8,
    kTab = 9,
    kEnter = 13,
    kEsc = 27,
    kBackTab = 271,  // Shift+Tab
    kF1 = 315, kF2, kF3, kF4, kF5, kF6, kF7, kF8, kF9, kF10,
    kHome = 327, kUp = 328, kPgUp = 329,
    kLeft = 331, kRight = 333,
    kEnd = 335, kDown = 336, kPgDn = 337,
    kInsert = 338, kDelete = 339,
};

// One piece of input. Keys carry the key coding above; pointer events a
// button (1 left, 2 right, 3 middle; 0 for the wheel), what happened and the
// cell (0-based column and row); a resize the terminal's new size in cells.
enum class EventType { Key, Pointer, Resize };
enum class PointerAction { Press, Release, WheelUp, WheelDown };

struct Event {
    EventType type = EventType::Key;
    int key = 0;
    PointerAction action = PointerAction::Press;
    int button = 0;
    int x = 0, y = 0;            // pointer cell
    int width = 0, height = 0;   // resize

    static Event ofKey(int code) { return Event{.key = code}; }
    static Event ofPointer(PointerAction action, int button, int x, int y) {
        return Event{.type = EventType::Pointer, .action = action, .button = button, .x = x, .y = y};
    }
    static Event ofResize(int width, int height) {
        return Event{.type = EventType::Resize, .width = width, .height = height};
    }
    bool isKey(int code) const { return type == EventType::Key && key == code; }
};

class Driver {
public:
    virtual ~Driver() = default;

    // Size of the terminal in cells, known before anything is shown.
    virtual int width() const = 0;
    virtual int height() const = 0;

    // Shows the model: `cells` holds width()*height() cells, row by row.
    // The cursor position is 0-based in screen coordinates.
    virtual void present(const std::vector<Cell>& cells, int cursorX, int cursorY,
                         bool cursorVisible) = 0;

    // Blocks until input arrives. A key is a character code 1..255 (code
    // page 437) or 256 + scan code for function and cursor keys; never 0.
    virtual Event readEvent() = 0;

    // Audible bell for byte 7.
    virtual void beep() = 0;
};

}  // namespace conio
