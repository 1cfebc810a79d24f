#include "ui/disassembly_screen.h"

#include <algorithm>

#include "analysis/disassembly_text.h"
#include "analysis/rom_routines.h"
#include "base/attr.h"
#include "console/conio.h"
#include "ui/screen_rows.h"

namespace ui {

namespace {

using namespace conio;
using D = DisassemblyScreen;

constexpr int kWheelRows = 3;
// Where the instruction starts on a row: behind the addresses and bytes.
constexpr std::size_t kMnemonicColumn = 25;

const Command<D> kDisassembly[] = {
    {{{'r'}, 1, "REM   ", "the block the screen opened on (the REM line)"}, [](D& s) { return s.showFirst(); }},
    {{{'a'}, 2, "After ", "the bytes after the program's last line"},
     [](D& s) { return s.show(afterProgram(s.program()), "No bytes after the program"); }},
    {{{'v'}, 3, "Vars  ", "the variables area"},
     [](D& s) { return s.show(variablesArea(s.program()), "No variables area"); }},
    {{{'h'}, 0, nullptr, "show the bytes in hex from the address on top, or the code again"}, [](D& s) { return s.switchHex(); }},
    {{{kEsc}, 4, "Back  ", "back to the listing", nullptr, nullptr, true}, [](D&) { return Reaction::close(); }},
    {{{kF10, 'q'}, 5, "Quit  ", "quit", nullptr, nullptr, true}, [](D&) { return Reaction::quit(); }},
    {{{kUp, 'k'}, 0, nullptr, "one row up"}, [](D& s) { return s.move(kUp); }},
    {{{kDown, 'j'}, 0, nullptr, "one row down"}, [](D& s) { return s.move(kDown); }},
    {{{kPgUp, 'b'}, 0, nullptr, "one page up"}, [](D& s) { return s.move(kPgUp); }},
    {{{kPgDn, ' '}, 0, nullptr, "one page down"}, [](D& s) { return s.move(kPgDn); }},
    {{{kHome, 'g'}, 0, nullptr, "first page"}, [](D& s) { return s.move(kHome); }},
    {{{kEnd, 'G'}, 0, nullptr, "last page"}, [](D& s) { return s.move(kEnd); }},
    {{{kTab}, 0, nullptr, "select the next jump or call target on the screen"},
     [](D& s) { return s.selectTarget(true); }},
    {{{kBackTab}, 0, nullptr, "select the jump or call target before"}, [](D& s) { return s.selectTarget(false); }},
    {{{kEnter}, 0, nullptr, "follow the jump or call selected"}, [](D& s) { return s.follow(); }},
    {{{kBackspace}, 0, nullptr, "back to where the last jump or call was followed from; then to the listing"},
     [](D& s) { return s.goBack(); }},
};

}  // namespace

std::span<const Command<DisassemblyScreen>> disassemblyCommands() { return kDisassembly; }

const KeyBar& disassemblyKeyBar() {
    static const KeyBar bar(infosOf(disassemblyCommands()));
    return bar;
}

DisassemblyScreen::DisassemblyScreen(const Program& program, const Palette& palette, std::optional<CodeArea> first,
                                     std::string why, std::optional<u16> at)
    : program_(program), palette_(palette), first_{std::move(first), std::move(why), 0, std::nullopt} {
    showFirst();
    if (at)
        if (const std::optional<std::size_t> row = rowOf(*at)) first_.top = top_ = *row;
}

DisassemblyScreen::DisassemblyScreen(std::unique_ptr<const Program> owned, const Palette& palette, CodeArea first)
    : owned_(std::move(owned)), program_(*owned_), palette_(palette), first_{std::move(first), {}, 0, std::nullopt} {
    showFirst();
}

std::unique_ptr<Screen> codeFileScreen(const CatalogueEntry& entry, const Palette& palette) {
    auto program = std::make_unique<Program>();
    program->codeFiles.push_back({unpaddedName(entry), entry.codeStart.value_or(0), entry.code});
    CodeArea area = codeFileArea(*program, 0);
    return std::make_unique<DisassemblyScreen>(std::move(program), palette, std::move(area));
}

// The address on the top row stays on top, in hex as in the code.
Reaction DisassemblyScreen::switchHex() {
    const std::optional<u16> address = addressOf(top_);
    hex_ = !hex_;
    View view{area_, heading_, 0, std::nullopt};
    showView(std::move(view));
    if (address)
        if (const std::optional<std::size_t> row = rowOf(*address)) top_ = *row;
    return Reaction::redraw();
}

Reaction DisassemblyScreen::showFirst() {
    showView(first_);
    return Reaction::redraw();
}

Reaction DisassemblyScreen::show(std::optional<CodeBlock> block, const char* none) {
    showView(View{block ? std::optional<CodeArea>(areaOf(program_, *block)) : std::nullopt, none, 0, std::nullopt});
    return Reaction::redraw();
}

void DisassemblyScreen::showView(View view) {
    area_ = std::move(view.area);
    top_ = view.top;
    selected_ = view.selected;
    if (!area_) {
        heading_ = view.why;
        traced_ = {};
        rows_.clear();
        return;
    }
    heading_ = area_->heading;
    traced_ = area_->trace();
    rows_ = hex_ ? hexRows(area_->bytes, area_->origin) : codeRows(traced_, area_->bytes);
}

std::optional<u16> DisassemblyScreen::addressOf(std::size_t row) const {
    if (!area_ || row >= rows_.size()) return std::nullopt;
    const std::size_t offset = hex_ ? row * kHexBytesPerRow : traced_.lines[row].offset;
    return static_cast<u16>(area_->origin + offset);
}

std::optional<std::size_t> DisassemblyScreen::rowOf(u16 address) const {
    if (!area_ || !area_->holds(address)) return std::nullopt;
    const std::size_t offset = static_cast<u16>(address - area_->origin);
    if (hex_) return offset / kHexBytesPerRow;
    // A label's row counts, so that it stands above its instruction.
    for (std::size_t i = 0; i < traced_.lines.size(); ++i) {
        const CodeLine& line = traced_.lines[i];
        if (line.offset <= offset && offset < line.offset + std::max<std::size_t>(line.size, 1)) return i;
    }
    return std::nullopt;
}

void DisassemblyScreen::layOut(int width, int height) {
    width_ = width;
    height_ = height;
}

void DisassemblyScreen::drawRow(int screenRow, std::size_t row) {
    putRow(screenRow, row < rows_.size() ? rows_[row] : "", palette_[Role::Text], width_);
    if (row != selected_ || row >= rows_.size()) return;
    // The selected target: the operands of its instruction, inverted.
    const std::string& text = traced_.lines[row].text;
    const std::size_t space = text.find(' ');
    if (space == std::string::npos) return;
    const std::size_t from = kMnemonicColumn + space + 1, to = kMnemonicColumn + text.size();
    if (to >= static_cast<std::size_t>(width_)) return;
    gotoxy(static_cast<int>(from) + 1, screenRow);
    textattr(swapNibbles(palette_[Role::Text]));
    cputs(rows_[row].substr(from, to - from).c_str());
}

void DisassemblyScreen::draw() {
    window(1, 1, width_, height_);
    putRow(1, heading_, palette_[Role::Title], width_);
    for (int k = 0; k < bandRows(); ++k) drawRow(2 + k, top_ + static_cast<std::size_t>(k));
    if (notice_.empty()) putKeyBar(height_, disassemblyKeyBar(), palette_);
    else putRow(height_, notice_, palette_[Role::BarKey], width_);
}

bool DisassemblyScreen::isWayOut(int key) const { return isWayOutIn(disassemblyCommands(), key); }

Reaction DisassemblyScreen::onKey(int key) {
    const bool hadNotice = !notice_.empty();
    notice_.clear();
    Reaction r = runCommand(disassemblyCommands(), *this, key);
    if (r.kind == Reaction::Kind::Stay && (hadNotice || !notice_.empty())) return Reaction::redraw();
    return r;
}

std::size_t DisassemblyScreen::lastTop() const {
    const std::size_t rows = static_cast<std::size_t>(bandRows());
    return rows_.size() > rows ? rows_.size() - rows : 0;
}

// As in the listing: single steps by a row, pages keep one row of
// overlap, and the band never scrolls past a full last page.
Reaction DisassemblyScreen::move(int key) {
    const std::size_t rows = static_cast<std::size_t>(bandRows());
    const std::size_t last = lastTop();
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
    if (selected_ && !onScreen(*selected_)) selected_.reset();
    return Reaction::redraw();
}

// As in the listing: the next target on screen after the selected one,
// coming round at either end.
Reaction DisassemblyScreen::selectTarget(bool forward) {
    const std::size_t count = rows_.size();
    const bool fromSelected = selected_ && onScreen(*selected_);
    std::size_t at = fromSelected ? *selected_ : (forward ? count - 1 : 0);
    for (std::size_t step = 0; step < count; ++step) {
        at = forward ? (at + 1) % count : (at + count - 1) % count;
        if (!onScreen(at) || !hasTarget(at)) continue;
        selected_ = at;
        return Reaction::redraw();
    }
    notice_ = "No jump or call on the screen";
    return Reaction::stay();
}

// The target's row comes to the top: in these bytes, or in the REM, the
// bytes or the CODE file that hold it. A target elsewhere is named.
Reaction DisassemblyScreen::follow() {
    if (!selected_ || !onScreen(*selected_)) {
        notice_ = "No jump or call selected: Tab selects one";
        return Reaction::stay();
    }
    const u16 target = *traced_.lines[*selected_].target;
    const bool here = area_ && area_->holds(target);
    std::optional<CodeArea> there = here ? std::nullopt : areaAt(program_, target, area_ ? area_->from : std::nullopt);
    if (!here && !there) {
        const std::optional<std::string_view> name = routineName(target);
        notice_ = std::to_string(target) + ": " + (name ? std::string(*name) + ", " : std::string()) +
                  placeName(target) + (target < 0x4000 ? "" : ", not in the program or a file it loads");
        return Reaction::stay();
    }
    if (history_.size() == kHistoryDepth) history_.erase(history_.begin());
    history_.push_back(View{area_, heading_, top_, selected_});
    if (!here) showView(View{std::move(there), {}, 0, std::nullopt});
    selected_.reset();
    // As a followed GO TO's line, the target's row (its label's) comes to the top.
    if (const std::optional<std::size_t> row = rowOf(target)) top_ = *row;
    return Reaction::redraw();
}

Reaction DisassemblyScreen::goBack() {
    // With nothing followed here, back to the listing the screen came from.
    if (history_.empty()) return Reaction::close();
    showView(std::move(history_.back()));
    history_.pop_back();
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
    if (p.button == 1 && p.fromY == p.y && p.y >= 1 && p.y < barRow) {
        const std::size_t row = top_ + static_cast<std::size_t>(p.y - 1);
        if (row >= rows_.size() || !hasTarget(row)) return Reaction::stay();
        selected_ = row;
        return Reaction::redraw();
    }
    if (p.button != 1 || p.fromY != barRow || p.y != barRow) return Reaction::stay();
    const int key = disassemblyKeyBar().keyAt(p.x);
    return key != 0 ? onKey(key) : Reaction::stay();
}

}  // namespace ui
