#include "ui/message_window.h"

#include "ui/screen_rows.h"

namespace ui {

namespace {

using M = MessageWindow;

const Command<M> kMessage[] = {
    {{{conio::kEsc, conio::kEnter}, 1, "Close ", "close the window (so does any other key)", nullptr, nullptr, true},
     [](M&) { return Reaction::close(); }},
};

}  // namespace

std::span<const Command<MessageWindow>> messageCommands() { return kMessage; }

const KeyBar& messageKeyBar() {
    static const KeyBar bar(infosOf(messageCommands()));
    return bar;
}

std::string closingWords() { return keyName(kMessage[0].info.keys[0]) + " or any other key closes this window"; }

void MessageWindow::draw() {
    putWindowKeyBar(messageKeyBar(), palette_);
    drawWin(shape_, texts_);
}

}  // namespace ui
