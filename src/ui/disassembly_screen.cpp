#include "ui/disassembly_screen.h"

#include <algorithm>

#include "analysis/disassembly_text.h"
#include "console/conio.h"
#include "ui/screen_rows.h"

namespace ui {

namespace {

using namespace conio;
using D = DisassemblyScreen;

constexpr int kWheelRows = 3;

const Command<D> kDisassembly[] = {
    {{{'r'}, 1, "REM   ", "the block the screen opened on (the REM line)"}, [](D& s) { return s.showFirst(); }},
    {{{'a'}, 2, "After ", "the bytes after the program's last line"},
     [](D& s) { return s.show(afterProgram(s.program()), "No bytes after the program"); }},
    {{{'v'}, 3, "Vars  ", "the variables area"},
     [](D& s) { return s.show(variablesArea(s.program()), "No variables area"); }},
    {{{kEsc}, 4, "Back  ", "back to the listing", nullptr, nullptr, true}, [](D&) { return Reaction::close(); }},
    {{{kF10, 'q'}, 5, "Quit  ", "quit", nullptr, nullptr, true}, [](D&) { return Reaction::quit(); }},
    {{{kUp, 'k'}, 0, nullptr, "one row up"}, [](D& s) { return s.move(kUp); }},
    {{{kDown, 'j'}, 0, nullptr, "one row down"}, [](D& s) { return s.move(kDown); }},
    {{{kPgUp, 'b'}, 0, nullptr, "one page up"}, [](D& s) { return s.move(kPgUp); }},
    {{{kPgDn, ' '}, 0, nullptr, "one page down"}, [](D& s) { return s.move(kPgDn); }},
    {{{kHome, 'g'}, 0, nullptr, "first page"}, [](D& s) { return s.move(kHome); }},
    {{{kEnd, 'G'}, 0, nullptr, "last page"}, [](D& s) { return s.move(kEnd); }},
};

}  // namespace

std::span<const Command<DisassemblyScreen>> disassemblyCommands() { return kDisassembly; }

const KeyBar& disassemblyKeyBar() {
    static const KeyBar bar(infosOf(disassemblyCommands()));
    return bar;
}

DisassemblyScreen::DisassemblyScreen(const Program& program, const Palette& palette, std::optional<CodeBlock> first,
                                     std::string why)
    : program_(program), palette_(palette), image_(memoryImage(program)), first_(first), firstWhy_(std::move(why)) {
    showFirst();
}

Reaction DisassemblyScreen::showFirst() { return show(first_, firstWhy_.c_str()); }

Reaction DisassemblyScreen::show(std::optional<CodeBlock> block, const char* none) {
    top_ = 0;
    if (!block) {
        heading_ = none;
        rows_.clear();
        return Reaction::redraw();
    }
    heading_ = blockHeading(*block, program_.prog);
    rows_ = disassemblyRows(image_, *block, program_.prog);
    return Reaction::redraw();
}

void DisassemblyScreen::layOut(int width, int height) {
    width_ = width;
    height_ = height;
}

void DisassemblyScreen::draw() {
    window(1, 1, width_, height_);
    putRow(1, heading_, palette_[Role::Title], width_);
    for (int k = 0; k < bandRows(); ++k) {
        const std::size_t i = top_ + static_cast<std::size_t>(k);
        putRow(2 + k, i < rows_.size() ? rows_[i] : "", palette_[Role::Text], width_);
    }
    putKeyBar(height_, disassemblyKeyBar(), palette_);
}

bool DisassemblyScreen::isWayOut(int key) const { return isWayOutIn(disassemblyCommands(), key); }

Reaction DisassemblyScreen::onKey(int key) { return runCommand(disassemblyCommands(), *this, key); }

// As in the listing: single steps by a row, pages keep one row of
// overlap, and the band never scrolls past a full last page.
Reaction DisassemblyScreen::move(int key) {
    const std::size_t rows = static_cast<std::size_t>(bandRows());
    const std::size_t last = rows_.size() > rows ? rows_.size() - rows : 0;
    std::size_t top = top_;
    switch (key) {
        case kHome: top = 0; break;
        case kEnd: top = last; break;
        case kUp: top = top > 0 ? top - 1 : 0; break;
        case kDown: top = std::min(last, top + 1); break;
        case kPgUp: top = top > rows - 1 ? top - (rows - 1) : 0; break;
        case kPgDn: top = std::min(last, top + rows - 1); break;
        default: break;
    }
    if (top == top_) return Reaction::stay();
    top_ = top;
    return Reaction::redraw();
}

Reaction DisassemblyScreen::onPointer(const Pointer& p) {
    if (p.action == PointerAction::WheelUp || p.action == PointerAction::WheelDown) {
        for (int i = 0; i < kWheelRows; ++i) move(p.action == PointerAction::WheelUp ? kUp : kDown);
        return Reaction::redraw();
    }
    if (p.action != PointerAction::Release) return Reaction::stay();
    if (p.button == 2) return onKey(kEsc);
    const int barRow = height_ - 1;
    if (p.button != 1 || p.fromY != barRow || p.y != barRow) return Reaction::stay();
    const int key = disassemblyKeyBar().keyAt(p.x);
    return key != 0 ? onKey(key) : Reaction::stay();
}

}  // namespace ui
