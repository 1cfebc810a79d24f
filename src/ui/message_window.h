// A pop-up window that only shows text (the help window, an error) and
// closes on any key or a click. Its key bar stands on the bottom row while
// it is open.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "config/palette.h"
#include "ui/commands.h"
#include "ui/win.h"

namespace ui {

class MessageWindow : public Screen {
public:
    MessageWindow(WinShape shape, std::vector<WinText> texts, const Palette& palette)
        : shape_(std::move(shape)), texts_(std::move(texts)), palette_(palette) {}

    void layOut(int, int) override {}
    void draw() override;
    bool opaque() const override { return false; }
    Reaction onKey(int) override { return Reaction::close(); }
    // A click: the press, then its release closes (on the key bar too).
    Reaction onPointer(const Pointer& p) override {
        return p.action == conio::PointerAction::Release ? Reaction::close() : Reaction::stay();
    }
    bool isWayOut(int) const override { return true; }

private:
    WinShape shape_;
    std::vector<WinText> texts_;
    Palette palette_;
};

// Its one command, for the key bar: any key closes it.
std::span<const Command<MessageWindow>> messageCommands();
const KeyBar& messageKeyBar();
// What a window of this kind says about closing, in the words of its key
// bar: "Esc or any other key closes this window".
std::string closingWords();

}  // namespace ui
