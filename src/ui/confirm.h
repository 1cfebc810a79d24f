// A pop-up window that asks a yes-or-no question (leaving a changed
// program): y or Enter closes it with "yes", n or Esc with nothing. Its key
// bar stands on the bottom row while it is open.
#pragma once

#include <memory>
#include <span>
#include <string>

#include "config/palette.h"
#include "ui/commands.h"
#include "ui/win.h"

namespace ui {

class ConfirmWindow : public Screen {
public:
    // `yes`: what the opener does when the answer is yes.
    ConfirmWindow(WinShape shape, std::vector<WinText> texts, const Palette& palette, std::function<Reaction()> yes)
        : shape_(std::move(shape)), texts_(std::move(texts)), palette_(palette), yes_(std::move(yes)) {}

    Reaction answerYes() const { return Reaction::closeThen(yes_); }

    void layOut(int, int height) override { height_ = height; }
    void draw() override;
    bool opaque() const override { return false; }
    Reaction onKey(int key) override;
    // A click on the key bar: that key. The right button answers no.
    Reaction onPointer(const Pointer& p) override;
    bool isWayOut(int key) const override;

private:
    WinShape shape_;
    std::vector<WinText> texts_;
    Palette palette_;
    std::function<Reaction()> yes_;
    int height_ = 25;
};

std::span<const Command<ConfirmWindow>> confirmCommands();
const KeyBar& confirmKeyBar();

// "The program was changed. Leave it without saving?"
std::unique_ptr<Screen> leaveChangedDialog(const Palette& palette, std::function<Reaction()> yes);

// "Write it back into the disk image?"; `warning`, when there is one,
// stands between the question and the answer.
std::unique_ptr<Screen> writeBackDialog(const Palette& palette, const std::string& warning, std::function<Reaction()> yes);

}  // namespace ui
