#include "ui/run_loop.h"

#include <utility>
#include <vector>

#include "console/conio.h"
#include "console/mouse.h"
#include "console/quit_request.h"
#include "ui/too_small.h"

namespace ui {

namespace {

class Loop {
public:
    explicit Loop(std::unique_ptr<Screen> first) {
        conio::text_info ti;
        conio::gettextinfo(&ti);
        mouse_.InitMouse();
        takeSize(ti.screenwidth, ti.screenheight);
        push(std::move(first));
        drawAll();
        shown();
    }

    // Reads and handles input until no screen is left.
    void run() {
        while (!screens_.empty()) {
            const conio::Event event = conio::getEvent();
            mouse_.observe(event);
            switch (event.type) {
                case conio::EventType::Resize: resized(event.width, event.height); break;
                case conio::EventType::Key: key(event.key); break;
                case conio::EventType::Pointer: pointer(event); break;
            }
        }
    }

private:
    Screen& top() { return *screens_.back(); }

    void takeSize(int width, int height) {
        width_ = width;
        height_ = height;
        fits_ = width >= kMinCols && height >= kMinRows;
        mouse_.SetMouseSpace(0, 0, (width - 1) * 8, (height - 1) * 8);
    }

    void push(std::unique_ptr<Screen> screen) {
        screen->layOut(width_, height_);
        screens_.push_back(std::move(screen));
        fresh_ = screens_.back().get();
    }

    // A screen just opened and drawn is told so.
    void shown() {
        Screen* fresh = fresh_;
        fresh_ = nullptr;
        if (fresh != nullptr && !screens_.empty() && fresh == &top()) apply(top().onShown());
    }

    void resized(int width, int height) {
        conio::resize(width, height);
        takeSize(width, height);
        if (fits_)
            for (auto& s : screens_) s->layOut(width, height);
        drawAll();
    }

    // Every screen from the topmost opaque one up, or the notice while the
    // terminal is too small.
    void drawAll() {
        if (!fits_) {
            TooSmallNotice notice;
            notice.layOut(width_, height_);
            notice.draw();
            conio::_setcursortype(conio::_NOCURSOR);
            return;
        }
        std::size_t from = screens_.size();
        while (from > 0 && !screens_[from - 1]->opaque()) --from;
        if (from > 0) --from;
        conio::window(1, 1, width_, height_);
        conio::_wscroll = 0;
        for (std::size_t i = from; i < screens_.size(); ++i) screens_[i]->draw();
        conio::_setcursortype(screens_.empty() || !top().showsCursor() ? conio::_NOCURSOR : conio::_NORMALCURSOR);
    }

    void key(int code) {
        if (!fits_ && !top().isWayOut(code)) return;
        apply(top().onKey(code));
    }

    void pointer(const conio::Event& event) {
        if (!fits_) return;
        mouse_.GetMousePosition();
        Pointer p{.action = event.action, .button = event.button,
                  .x = static_cast<int>(mouse_.CoordX), .y = static_cast<int>(mouse_.CoordY)};
        if (event.action == conio::PointerAction::Press) {
            pressedBy_ = &top();
            press_ = p;
        } else if (event.action == conio::PointerAction::Release) {
            // Terminals may name no button on a release: it is the pressed one.
            const bool mine = pressedBy_ == &top();
            pressedBy_ = nullptr;
            if (!mine) return;
            p.button = press_.button;
            p.fromX = press_.x;
            p.fromY = press_.y;
        }
        apply(top().onPointer(p));
    }

    void apply(Reaction reaction) {
        using Kind = Reaction::Kind;
        // A release belongs to the screen that had the press, and to no other.
        if (reaction.kind != Kind::Stay && reaction.kind != Kind::Redraw) pressedBy_ = nullptr;
        switch (reaction.kind) {
            case Kind::Stay: return;
            case Kind::Redraw: break;
            case Kind::Close:
                screens_.pop_back();
                if (screens_.empty()) return;
                closed(reaction.then);
                return;
            case Kind::Open: push(std::move(reaction.screen)); break;
            case Kind::Quit: screens_.clear(); return;
        }
        drawAll();
        shown();
    }

    // What lay beneath a closed screen is drawn again, whatever the screen
    // below does with the closed one's value.
    void closed(const std::function<Reaction()>& then) {
        Reaction next = then ? then() : Reaction::redraw();
        if (next.kind == Reaction::Kind::Stay) next = Reaction::redraw();
        apply(std::move(next));
    }

    std::vector<std::unique_ptr<Screen>> screens_;
    int width_ = kMinCols, height_ = kMinRows;
    bool fits_ = true;
    Mouse mouse_;
    const Screen* pressedBy_ = nullptr;
    Screen* fresh_ = nullptr;
    Pointer press_;
};

}  // namespace

int run(std::unique_ptr<Screen> first) {
    int status = 0;
    try {
        Loop loop(std::move(first));
        loop.run();
    } catch (const conio::QuitRequest& q) {
        status = q.exitStatus();
    }
    leaveScreen();
    return status;
}

void leaveScreen() {
    conio::_setcursortype(conio::_NORMALCURSOR);
    conio::textattr(7);
    conio::text_info screen;
    conio::gettextinfo(&screen);
    conio::window(1, 1, screen.screenwidth, screen.screenheight);
    conio::_wscroll = 0;
    conio::clrscr();
    // A terminal without a separate full-screen page keeps what it shows
    // last: leave it blank rather than with the listing.
    conio::flush();
}

}  // namespace ui
