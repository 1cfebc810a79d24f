#include "ui/confirm.h"

#include "ui/screen_rows.h"

namespace ui {

namespace {

using C = ConfirmWindow;

const Command<C> kConfirm[] = {
    {{{'y', conio::kEnter}, 1, "Yes   ", "yes: leave the changes unsaved", nullptr, nullptr, true},
     [](C& c) { return c.answerYes(); }},
    {{{'n', conio::kEsc}, 2, "No    ", "no: back to the listing", nullptr, nullptr, true},
     [](C&) { return Reaction::close(); }},
};

constexpr int kWidth = 44;
constexpr int kHeight = 5;

}  // namespace

std::span<const Command<ConfirmWindow>> confirmCommands() { return kConfirm; }

const KeyBar& confirmKeyBar() {
    static const KeyBar bar(infosOf(confirmCommands()));
    return bar;
}

void ConfirmWindow::draw() {
    putWindowKeyBar(confirmKeyBar(), palette_);
    drawWin(shape_, texts_);
}

Reaction ConfirmWindow::onKey(int key) { return runCommand(confirmCommands(), *this, key); }

Reaction ConfirmWindow::onPointer(const Pointer& p) {
    if (p.action == conio::PointerAction::Press && p.button == 2) return Reaction::close();
    const int key = clickedKey(p, height_ - 1, confirmKeyBar());
    return key != 0 ? onKey(key) : Reaction::stay();
}

bool ConfirmWindow::isWayOut(int key) const { return isWayOutIn(confirmCommands(), key); }

std::unique_ptr<Screen> leaveChangedDialog(const Palette& palette, std::function<Reaction()> yes) {
    return std::make_unique<ConfirmWindow>(
        WinShape{kWidth, kHeight, 0, kWidth / 2, kHeight / 2, palette[Role::Dialog], " Changed "},
        std::vector<WinText>{{3, 2, "The program was changed and not saved."}, {3, 4, "Leave it anyway? (y/n)"}}, palette,
        std::move(yes));
}

std::unique_ptr<Screen> writeBackDialog(const Palette& palette, const std::string& warning, std::function<Reaction()> yes) {
    std::vector<WinText> texts{{3, 2, "Write it back into the disk image?"}, {3, 4, "The old one is kept in a backup. (y/n)"}};
    if (!warning.empty()) texts.insert(texts.begin() + 1, WinText{3, 3, warning.substr(0, kWidth - 4)});
    return std::make_unique<ConfirmWindow>(
        WinShape{kWidth, kHeight, 0, kWidth / 2, kHeight / 2, palette[Role::Dialog], " Write back "}, std::move(texts),
        palette, std::move(yes));
}

}  // namespace ui
