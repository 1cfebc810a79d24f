#include "ui/choice_list.h"

#include <algorithm>

#include "base/attr.h"
#include "console/conio.h"
#include "ui/screen_rows.h"
#include "ui/win.h"

namespace ui {

namespace {

using namespace conio;

constexpr int kMostRows = 10;

}  // namespace

ChoiceList::ChoiceList(std::string title, std::vector<std::string> rows, const ChoiceKeys& keys,
                       const Palette& palette, Then<std::size_t> chosen, int width)
    : title_(std::move(title)),
      rows_(std::move(rows)),
      keys_(keys),
      color_(palette[Role::Dialog]),
      palette_(palette),
      chosen_(std::move(chosen)),
      boxWidth_(width) {}

int ChoiceList::shownRows() const { return std::min<int>(kMostRows, static_cast<int>(rows_.size())); }
int ChoiceList::left() const { return width_ / 2 - boxWidth_ / 2; }
int ChoiceList::top() const { return height_ / 2 - (shownRows() + 1) / 2; }

void ChoiceList::layOut(int width, int height) {
    width_ = width;
    height_ = height;
}

void ChoiceList::draw() {
    const int rows = shownRows();
    putWindowKeyBar(keys_.bar, palette_);
    setWin(left(), top(), boxWidth_, rows + 1, 0, color_, title_.c_str());
    for (int k = 0; k < rows; ++k) {
        const std::size_t i = first_ + static_cast<std::size_t>(k);
        textattr(i == selected_ ? swapNibbles(color_) : color_);
        const std::string text = " " + rows_[i].substr(0, static_cast<std::size_t>(boxWidth_ - 3));
        putAt(2, k + 2, (text + std::string(static_cast<std::size_t>(boxWidth_ - 1) - text.size(), ' ')).c_str());
    }
    textattr(color_);
}

Reaction ChoiceList::onKey(int key) { return runCommand(keys_.commands, *this, key); }

bool ChoiceList::isWayOut(int key) const { return isWayOutIn(keys_.commands, key); }

Reaction ChoiceList::choose() { return closeWith(chosen_, selected_); }

Reaction ChoiceList::moveBy(int steps) {
    const long last = static_cast<long>(rows_.size()) - 1;
    selected_ = static_cast<std::size_t>(std::clamp(static_cast<long>(selected_) + steps, 0L, last));
    const std::size_t rows = static_cast<std::size_t>(kMostRows);
    if (selected_ < first_) first_ = selected_;
    if (selected_ >= first_ + rows) first_ = selected_ + 1 - rows;
    return Reaction::redraw();
}

Reaction ChoiceList::page(int pages) { return moveBy(pages * (kMostRows - 1)); }

Reaction ChoiceList::onPointer(const Pointer& p) {
    using conio::PointerAction;
    if (p.action == PointerAction::WheelUp || p.action == PointerAction::WheelDown)
        return moveBy(p.action == PointerAction::WheelUp ? -1 : 1);
    if (const int key = clickedKey(p, height_ - 1, keys_.bar)) return onKey(key);
    if (p.action != PointerAction::Press) return Reaction::stay();
    if (p.button == 2) return Reaction::close();
    // Pointer cells are 0-based, the window's rows 1-based from its frame.
    const int row = p.y + 1 - top() - 1;
    const int x = p.x + 1 - left();
    if (p.button != 1 || row < 0 || row >= shownRows() || x < 1 || x > boxWidth_) return Reaction::stay();
    selected_ = first_ + static_cast<std::size_t>(row);
    return choose();
}

}  // namespace ui
