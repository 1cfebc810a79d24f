// A pop-up window that only shows text (the help window, an error) and
// closes on any key or a click.
#pragma once

#include <vector>

#include "ui/screen.h"
#include "ui/win.h"

namespace ui {

class MessageWindow : public Screen {
public:
    MessageWindow(WinShape shape, std::vector<WinText> texts) : shape_(std::move(shape)), texts_(std::move(texts)) {}

    void layOut(int, int) override {}
    void draw() override { drawWin(shape_, texts_); }
    bool opaque() const override { return false; }
    Reaction onKey(int) override { return Reaction::close(); }
    // A click: the press, then its release closes.
    Reaction onPointer(const Pointer& p) override {
        return p.action == conio::PointerAction::Release ? Reaction::close() : Reaction::stay();
    }
    bool isWayOut(int) const override { return true; }

private:
    WinShape shape_;
    std::vector<WinText> texts_;
};

}  // namespace ui
