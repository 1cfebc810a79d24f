// A pop-up window with a one-line entry field: the go-to-line, save and
// find dialogs. Closes with the text typed (Enter), or with nothing (Esc,
// the right pointer button).
#pragma once

#include <string>
#include <vector>

#include "ui/screen.h"
#include "ui/win.h"

namespace ui {

struct EntryField {
    int column, row;          // window position of the first field cell
    int cells;                // cells of the field
    int maxLength;            // characters kept at most
    int firstCode, lastCode;  // key codes that are stored
    u8 attr;                  // attribute of the field and of the typed text
};

class FieldDialog : public Screen {
public:
    FieldDialog(WinShape shape, std::vector<WinText> texts, EntryField field)
        : shape_(std::move(shape)), texts_(std::move(texts)), field_(field) {}

    void layOut(int, int) override {}
    // The window, its texts, the field with what was typed; the cursor just
    // behind the text.
    void draw() override;
    bool opaque() const override { return false; }
    bool showsCursor() const override { return true; }
    Reaction onKey(int key) override;
    Reaction onPointer(const Pointer& p) override;
    bool isWayOut(int key) const override { return key == conio::kEsc; }

private:
    WinShape shape_;
    std::vector<WinText> texts_;
    EntryField field_;
    std::string text_;
};

}  // namespace ui
