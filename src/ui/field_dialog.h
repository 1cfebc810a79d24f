// A pop-up window with a one-line entry field: the go-to-line, save and
// find dialogs. Closes with the text typed (Enter), or with nothing (Esc,
// the right pointer button). Its key bar stands on the bottom row while it
// is open.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "config/palette.h"
#include "ui/commands.h"
#include "ui/win.h"

namespace ui {

struct EntryField {
    int column, row;          // window position of the first field cell
    int cells;                // cells of the field
    int maxLength;            // characters kept at most
    int firstCode, lastCode;  // key codes that are stored
    u8 attr;                  // attribute of the field and of the typed text
    // What the bottom row says when a key finds the field full.
    const char* full = "The field is full";
    // What Enter on an empty field gives; nothing (as Esc) when empty.
    const char* whenEmpty = "";
};

// Paths and texts to find: as long as a path can be.
inline constexpr int kLongestEntry = 4095;
// More than any field holds: Home and End move the cursor this far.
inline constexpr int kLongestField = 1 << 24;

class FieldDialog : public Screen {
public:
    // `text`: what the field holds when it opens; `entered` what the
    // opener does with the text Enter takes.
    FieldDialog(WinShape shape, std::vector<WinText> texts, EntryField field, const Palette& palette,
                Then<const std::string&> entered, std::string text = {})
        : shape_(std::move(shape)),
          texts_(std::move(texts)),
          field_(field),
          palette_(palette),
          entered_(std::move(entered)),
          text_(std::move(text)),
          cursor_(text_.size()) {}

    void layOut(int, int height) override { height_ = height; }
    // The key bar, the window, its texts, the field with what was typed
    // (the part around the cursor, when that is longer than the field); the
    // cursor where the next character goes.
    void draw() override;
    bool opaque() const override { return false; }
    bool showsCursor() const override { return true; }
    Reaction onKey(int key) override;
    // A click on the key bar: that key. The right button cancels, as Esc.
    Reaction onPointer(const Pointer& p) override;
    bool isWayOut(int key) const override;

    // The commands.
    // Enter: the text goes to the opener; an empty field gives nothing
    // (as Esc) unless the field says what it stands for.
    Reaction accept() {
        const std::string taken = text_.empty() ? std::string(field_.whenEmpty) : text_;
        return taken.empty() ? Reaction::close() : closeWith<const std::string&>(entered_, taken);
    }
    Reaction eraseLast();
    Reaction eraseHere();
    Reaction moveCursor(int by);

private:
    // A character key: stored, if the field has room for it.
    Reaction type(int key);

    WinShape shape_;
    std::vector<WinText> texts_;
    EntryField field_;
    Palette palette_;
    Then<const std::string&> entered_;
    std::string text_;
    std::size_t cursor_ = 0;  // where the next character goes, 0..text_.size()
    bool full_ = false;  // the last key found the field full
    int height_ = 25;
};

std::span<const Command<FieldDialog>> fieldCommands();
const KeyBar& fieldKeyBar();

}  // namespace ui
