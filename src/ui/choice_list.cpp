/*
 * Draws a centred pop-up list and passes the index of the chosen row to a continuation. Keys run
 * through the table in keys_; a press on a row selects it and then goes through choose() as well.
 * left(), top() and shownRows() place both the drawing and the pointer test, so the two agree on
 * where a row is.
 */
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

// Keeps a reference to keys, which must outlive the window, but its own copy of the palette. One
// fit() is enough, since shownRows() depends only on rows_, which does not change afterwards.
ChoiceList::ChoiceList(ChoiceRows shown, const ChoiceKeys& keys, const Palette& palette, Then<std::size_t> chosen)
    : title_(std::move(shown.title)),
      rows_(std::move(shown.rows)),
      keys_(keys),
      color_(palette[Role::Dialog]),
      palette_(palette),
      chosen_(std::move(chosen)),
      boxWidth_(shown.width) {
    list_.fit(rows_.size(), static_cast<std::size_t>(shownRows()));
}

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
        const std::size_t i = list_.first() + static_cast<std::size_t>(k);
        textattr(i == list_.selected() ? swapNibbles(color_) : color_);
        // A blank, then at most boxWidth_ - 3 characters, padded to boxWidth_ - 1: at 44, up to 41
        // characters in 43 cells. Needs a width of at least 3.
        const std::string text = " " + rows_[i].substr(0, static_cast<std::size_t>(boxWidth_ - 3));
        putAt(2, k + 2, (text + std::string(static_cast<std::size_t>(boxWidth_ - 1) - text.size(), ' ')).c_str());
    }
    textattr(color_);
}

Reaction ChoiceList::onKey(int key) { return runCommand(keys_.commands, *this, key); }

bool ChoiceList::isWayOut(int key) const { return isWayOutIn(keys_.commands, key); }

Reaction ChoiceList::choose() { return closeWith(chosen_, list_.selected()); }

Reaction ChoiceList::onPointer(const Pointer& p) {
    using conio::PointerAction;
    if (auto r = answerListPointer(*this, keys_.commands, p, height_ - 1, keys_.bar)) return std::move(*r);
    if (p.action != PointerAction::Press) return Reaction::stay();
    if (p.button == 2) return Reaction::close();
    // Pointer cells are 0-based, the window's rows 1-based from its frame.
    const int row = p.y + 1 - top() - 1;
    // With left() at 18 and a width of 44, p.x 18 to 61 count as inside.
    const int x = p.x + 1 - left();
    if (p.button != 1 || row < 0 || row >= shownRows() || x < 1 || x > boxWidth_) return Reaction::stay();
    if (!list_.selectShown(static_cast<std::size_t>(row))) return Reaction::stay();
    return choose();
}

}  // namespace ui
