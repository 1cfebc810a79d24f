// A pop-up dialog's window that stays centred on the screen: opened with
// setWin, drawn again in the middle of the new screen after the terminal is
// resized (the listing beneath is drawn first, so the cells the window
// keeps are those of the new screen), and closed as setWin's windows are.
#pragma once

#include <functional>

#include "console/driver.h"
#include "ui/viewer.h"
#include "ui/win.h"

class DialogFrame {
public:
    struct Shape {
        int width, height;  // of the frame, as setWin takes them
        int sep;            // separator row, 0 for none
        int left, up;       // the frame's corner: screen width / 2 - left, height / 2 - up
        u8 color;
        const char* title;
    };

    // `drawContent` writes the window's text into the open frame.
    DialogFrame(Viewer& v, const Shape& shape, std::function<void()> drawContent);

    // Remembers the active window, hides the pointer and opens the frame.
    void open();
    // Acts on a resize event: the new screen beneath, then the window again
    // when it fits. Returns false for any other event.
    bool resized(const conio::Event& event);
    // Puts the screen back as it was before open() (as it is now, after a
    // resize) and makes the window of then active again.
    void close();
    // Whether the window is on the screen (not while the terminal is too small).
    bool shown() const { return v_.fits; }

    // Waits for one key or one pointer press (its release waited out) and
    // consumes it; resizes on the way redraw the window.
    void waitKeyOrPress();

private:
    void place();

    Viewer& v_;
    Shape shape_;
    std::function<void()> drawContent_;
    conio::text_info before_{};
    int X_ = 0, Y_ = 0;
    SavedCells saved_;
};
