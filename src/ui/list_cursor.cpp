/*
 * Holds a list's view and selection within the row counts given to fit, which must come before any
 * move, since with a count of zero nothing moves. When rows are chosen the view follows the
 * selection; otherwise the view itself scrolls.
 */
#include "ui/list_cursor.h"

#include <cstdlib>

#include "console/driver.h"
#include "ui/screen_rows.h"

namespace ui {

void ListCursor::fit(std::size_t count, std::size_t shown) {
    count_ = count;
    shown_ = std::max<std::size_t>(1, shown);
    if (count_ > 0) selected_ = std::min(selected_, count_ - 1);
    first_ = std::min(first_, count_ > shown_ ? count_ - shown_ : 0);
    keepInView();
}

void ListCursor::keepInView() {
    if (!choosing_) return;
    if (selected_ < first_) first_ = selected_;
    // Puts the selection on the bottom row: with 10 shown, selecting row 12 makes row 3 the first.
    if (selected_ >= first_ + shown_) first_ = selected_ + 1 - shown_;
}

Reaction ListCursor::moveBy(long steps) {
    if (!choosing_) {
        const long last = static_cast<long>(count_) - static_cast<long>(shown_);
        first_ = static_cast<std::size_t>(std::clamp(static_cast<long>(first_) + steps, 0L, std::max(0L, last)));
        return Reaction::redraw();
    }
    // Row by row, over those that cannot be selected, to the last that can.
    std::size_t at = selected_;
    for (long n = 0; n < std::labs(steps); ++n) {
        std::size_t i = at;
        // Stepping back from row 0 wraps to a huge unsigned value, so the one test against count_
        // ends both directions.
        do i = steps > 0 ? i + 1 : i - 1;
        while (i < count_ && !canSelect(i));
        // `at` still holds the last selectable row, and toEnd's huge step count stops here.
        if (i >= count_) break;
        at = i;
    }
    selected_ = at;
    keepInView();
    return Reaction::redraw();
}

bool ListCursor::selectShown(std::size_t i) {
    if (i >= shown_ || !canSelect(first_ + i)) return false;
    selected_ = first_ + i;
    return true;
}

ListKeys listKeysOf(const Pointer& p, int barRow, const KeyBar& bar, int wheelRows) {
    using conio::PointerAction;
    if (p.action == PointerAction::WheelUp) return {conio::kUp, wheelRows};
    if (p.action == PointerAction::WheelDown) return {conio::kDown, wheelRows};
    if (const int key = clickedKey(p, barRow, bar)) return {key, 1};
    return {};
}

}  // namespace ui
