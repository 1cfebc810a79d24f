/*
 * Shows messages in a centred window that scrolls. The constructor puts each text through
 * shownText and wraps it for the default 80 x 25 size; layOut wraps again for the real one, and
 * draw takes its rows from the list cursor's first row on. Keys and key-bar clicks run commands
 * from one table, which also holds the moves of the list.
 */
#include "ui/messages_window.h"

#include <algorithm>

#include "base/shown.h"
#include "console/conio.h"
#include "ui/screen_rows.h"
#include "ui/win.h"

namespace ui {

namespace {

using namespace conio;
using M = MessagesWindow;

constexpr int kWidest = 76;

// The 1 and the 6 match the one Close row and the six list-moving texts.
constexpr auto kMessages = joinedRows<M, 1, 6>(
    {{{{{kEsc}, 2, "Close ", "close the window", nullptr, nullptr, true}, [](M&) { return Reaction::close(); }}}},
    listMoveRows<M>({"a row up", "a row down", "a page up", "a page down", "the first row", "the last row"}));

// `text` cut into rows of at most `width` characters, at blanks where
// there are any.
std::vector<std::string> wrapped(const std::string& text, std::size_t width) {
    std::vector<std::string> rows;
    std::string rest = text;
    while (rest.size() > width) {
        std::size_t cut = rest.rfind(' ', width);
        if (cut == std::string::npos || cut == 0) cut = width;
        rows.push_back(rest.substr(0, cut));
        rest = rest.substr(rest[cut] == ' ' ? cut + 1 : cut);
        rest.insert(0, "  ");
    }
    rows.push_back(rest);
    return rows;
}

}  // namespace

std::span<const Command<MessagesWindow>> messagesCommands() { return kMessages; }

const KeyBar& messagesKeyBar() {
    static const KeyBar bar(infosOf(messagesCommands()));
    return bar;
}

MessagesWindow::MessagesWindow(const std::vector<std::string>& messages, const Palette& palette)
    : palette_(palette) {
    // Names from a file came in safe already; nothing raw reaches the screen.
    for (const std::string& m : messages) messages_.push_back(shownText(m));
    // With at least one message, rows_ is not empty after wrap. draw needs that: shownRows gives
    // at least 1, so it reads a row in any case.
    if (messages_.empty()) messages_.push_back("Nothing to say: the last change left every reference and call as it was");
    wrap();
}

int MessagesWindow::windowWidth() const { return std::min(kWidest, width_ - 4); }
int MessagesWindow::shownRows() const { return std::max(1, std::min<int>(static_cast<int>(rows_.size()), height_ - 8)); }

void MessagesWindow::wrap() {
    rows_.clear();
    // draw puts one blank before a row and fills width - 1 columns: a window of 76 gets rows of up
    // to 73 characters, which leaves a blank at the right too.
    const std::size_t width = static_cast<std::size_t>(std::max(10, windowWidth() - 3));
    for (const std::string& m : messages_)
        for (std::string& row : wrapped(m, width)) rows_.push_back(std::move(row));
    // A new width can change the number of rows, so the cursor gets both counts again.
    list_.fit(rows_.size(), static_cast<std::size_t>(shownRows()));
}

void MessagesWindow::layOut(int width, int height) {
    width_ = width;
    height_ = height;
    wrap();
}

void MessagesWindow::draw() {
    const int rows = shownRows(), width = windowWidth();
    const u8 colour = palette_[Role::Dialog];
    putWindowKeyBar(messagesKeyBar(), palette_);
    setWin(width_ / 2 - width / 2, height_ / 2 - (rows + 1) / 2, width, rows + 1, 0, colour, " Messages ");
    textattr(colour);
    for (int k = 0; k < rows; ++k) {
        std::string text = " " + rows_[list_.first() + static_cast<std::size_t>(k)];
        text.resize(static_cast<std::size_t>(width - 1), ' ');
        putAt(2, k + 2, text.c_str());
    }
}

Reaction MessagesWindow::onKey(int key) { return runCommand(messagesCommands(), *this, key); }

bool MessagesWindow::isWayOut(int key) const { return isWayOutIn(messagesCommands(), key); }

Reaction MessagesWindow::onPointer(const Pointer& p) {
    // The list and the key bar get the event first; only what they leave unanswered can close the
    // window by the right button.
    if (auto r = answerListPointer(*this, messagesCommands(), p, height_ - 1, messagesKeyBar())) return std::move(*r);
    if (p.action == conio::PointerAction::Press && p.button == 2) return Reaction::close();
    return Reaction::stay();
}

}  // namespace ui
