// A pop-up window of rows to choose one from, for every such list (the
// lines that refer to a line, a program's copies and versions in the
// index): moving, paging, the wheel, a click on a row or on its key bar.
// What the list is for is its title, its rows and the word on its Enter
// button; Enter or a click hands the row's index to the continuation.
#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "config/palette.h"
#include "console/driver.h"
#include "ui/commands.h"
#include "ui/list_cursor.h"

namespace ui {

class ChoiceList;

// A list's keys and its key bar.
struct ChoiceKeys {
    std::span<const Command<ChoiceList>> commands;
    const KeyBar& bar;
};

// The rows a choice list shows: its title on the frame, the rows, and
// how wide its window is.
struct ChoiceRows {
    std::string title;
    std::vector<std::string> rows;
    int width = 44;
};

class ChoiceList : public Screen {
public:
    ChoiceList(ChoiceRows shown, const ChoiceKeys& keys, const Palette& palette, Then<std::size_t> chosen);

    void layOut(int width, int height) override;
    void draw() override;
    bool opaque() const override { return false; }
    Reaction onKey(int key) override;
    // Wheel: a row. Left press on a row: chooses it. A click on the key
    // bar: that key. Right button: closes.
    Reaction onPointer(const Pointer& p) override;
    bool isWayOut(int key) const override;

    // The commands.
    Reaction choose();
    ListCursor& list() { return list_; }

private:
    int left() const;
    int top() const;
    int shownRows() const;

    std::string title_;
    std::vector<std::string> rows_;
    const ChoiceKeys& keys_;
    u8 color_;
    Palette palette_;
    Then<std::size_t> chosen_;
    int boxWidth_;
    ListCursor list_{true};
    int width_ = 80, height_ = 25;
};

// The keys of a list whose Enter does `usage`, its button labelled `label`
// (six cells).
constexpr std::array<Command<ChoiceList>, 8> choiceCommands(const char* label, const char* usage) {
    using namespace conio;
    return joinedRows<ChoiceList, 2, 6>(
        {{
            {{{kEnter}, 1, label, usage}, [](ChoiceList& s) { return s.choose(); }},
            {{{kEsc}, 2, "Close ", "close the window", nullptr, nullptr, true}, [](ChoiceList&) { return Reaction::close(); }},
        }},
        listMoveRows<ChoiceList>({"the row before", "the next row", "a page back", "a page on", "the first row", "the last row"}));
}

}  // namespace ui
