// The window of the lines that refer to a line: one row per reference
// that lands on it, from which Enter goes to the referring line.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "analysis/references.h"
#include "config/palette.h"
#include "ui/commands.h"
#include "ui/list_cursor.h"

namespace ui {

class ReferrersWindow : public Screen {
public:
    // `indices` index `xref.references`; `chosen` gets the one Enter or a
    // click chooses (an index of `xref.references`).
    ReferrersWindow(const CrossReferences& xref, std::span<const std::size_t> indices, u16 line,
                    const Palette& palette, Then<std::size_t> chosen);

    void layOut(int width, int height) override;
    void draw() override;
    bool opaque() const override { return false; }
    Reaction onKey(int key) override;
    // Wheel: a row. Left press on a row: goes there. A click on the key
    // bar: that key. Right button: closes.
    Reaction onPointer(const Pointer& p) override;
    bool isWayOut(int key) const override;

    // The commands.
    Reaction choose();
    ListCursor& list() { return list_; }

private:
    int left() const;
    int top() const;

    std::vector<std::string> rows_;
    std::vector<std::size_t> indices_;
    std::string title_;
    u8 color_;
    Palette palette_;
    Then<std::size_t> chosen_;
    ListCursor list_{true};
    int width_ = 80, height_ = 25;
};

std::span<const Command<ReferrersWindow>> referrerCommands();
const KeyBar& referrerKeyBar();

// A row of the window: "  120:2  GO TO 300", and where the line is
// missing what the machine does instead.
std::string referrerRow(const Reference& reference);

}  // namespace ui
