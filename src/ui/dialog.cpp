#include "ui/dialog.h"

#include <utility>

#include "ui/screen.h"

DialogFrame::DialogFrame(Viewer& v, const Shape& shape, std::function<void()> drawContent)
    : v_(v), shape_(shape), drawContent_(std::move(drawContent)) {}

void DialogFrame::place() {
    conio::text_info screen;
    conio::gettextinfo(&screen);
    X_ = screen.screenwidth / 2 - shape_.left;
    Y_ = screen.screenheight / 2 - shape_.up;
    saved_ = setWin(X_, Y_, shape_.width, shape_.height, shape_.sep, shape_.color, shape_.title);
    drawContent_();
}

void DialogFrame::open() {
    conio::gettextinfo(&before_);
    v_.mouse.HideMouse();
    place();
    v_.mouse.ShowMouse();
}

bool DialogFrame::resized(const conio::Event& event) {
    if (event.type != conio::EventType::Resize) return false;
    saved_.reset();
    if (!applyResize(v_, event.width, event.height)) return true;
    // Back in the listing's state: the whole new screen as the window.
    conio::gettextinfo(&before_);
    v_.mouse.HideMouse();
    place();
    v_.mouse.ShowMouse();
    return true;
}

void DialogFrame::close() {
    if (!v_.fits) {
        // Nothing of the window is on the screen; the notice stays.
        conio::_wscroll = 0;
        return;
    }
    closeWin(v_, std::move(saved_), X_, Y_, shape_.width, shape_.height, before_);
}

void DialogFrame::waitKeyOrPress() {
    Mouse& mouse = v_.mouse;
    for (;;) {
        const conio::Event event = nextEvent(mouse);
        if (resized(event)) continue;
        mouse.GetMouseButton();
        if (mouse.Button != 0) {
            waitForRelease(mouse);
            return;
        }
        if (event.type == conio::EventType::Key) return;
    }
}
