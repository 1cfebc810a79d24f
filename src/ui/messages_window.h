// The window of what the last change of the program had to say: the
// references renumbering left alone, machine code a literal address now
// misses. One message to a row or more (long ones wrap), scrolled with
// the listing's keys; Esc closes it.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "config/palette.h"
#include "ui/commands.h"
#include "ui/list_cursor.h"

namespace ui {

class MessagesWindow : public Screen {
public:
    MessagesWindow(const std::vector<std::string>& messages, const Palette& palette);

    void layOut(int width, int height) override;
    void draw() override;
    bool opaque() const override { return false; }
    Reaction onKey(int key) override;
    // Wheel: a row; a click on the key bar: that key; right button: closes.
    Reaction onPointer(const Pointer& p) override;
    bool isWayOut(int key) const override;

    ListCursor& list() { return list_; }
    // The rows as drawn, wrapped to the window (for tests).
    const std::vector<std::string>& rows() const { return rows_; }

private:
    int windowWidth() const;
    int shownRows() const;
    void wrap();

    std::vector<std::string> messages_;
    std::vector<std::string> rows_;
    Palette palette_;
    ListCursor list_{false};
    int width_ = 80, height_ = 25;
};

std::span<const Command<MessagesWindow>> messagesCommands();
const KeyBar& messagesKeyBar();

}  // namespace ui
