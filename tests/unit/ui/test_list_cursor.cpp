// The moving every list window shares: the selection passes over rows
// that cannot be chosen, pages keep a row of overlap, and a list only read
// moves its view without running past its end.
#include <gtest/gtest.h>

#include <vector>

#include "ui/list_cursor.h"

namespace {

using ui::ListCursor;

TEST(ListCursor, TheSelectionMovesOverRowsThatCannotBeChosen) {
    // Rows 1, 2 and 5 do not open (code files in a catalogue).
    const std::vector<bool> opens{true, false, false, true, true, false, true};
    ListCursor list(true, 0, [&](std::size_t i) { return opens[i]; });
    list.fit(opens.size(), 3);
    const struct {
        long steps;
        std::size_t selected, first;
    } moves[] = {
        {1, 3, 1}, {1, 4, 2}, {1, 6, 4}, {1, 6, 4},  // the last that opens, and no further
        {-2, 3, 3}, {-1, 0, 0}, {-1, 0, 0},
    };
    for (const auto& m : moves) {
        list.moveBy(m.steps);
        EXPECT_EQ(list.selected(), m.selected) << m.steps;
        EXPECT_EQ(list.first(), m.first) << m.steps;
    }
    EXPECT_FALSE(list.selectShown(1)) << "row 1 does not open";
    EXPECT_TRUE(list.selectShown(0));
}

TEST(ListCursor, PagesKeepARowAndTheEndsAreKeys) {
    ListCursor list(true);
    list.fit(25, 10);
    list.page(1);
    EXPECT_EQ(list.selected(), 9u);
    list.toEnd(true);
    EXPECT_EQ(list.selected(), 24u);
    EXPECT_EQ(list.first(), 15u);
    // A taller window keeps the selection where it is, in view.
    list.fit(25, 20);
    EXPECT_EQ(list.selected(), 24u);
    EXPECT_EQ(list.first(), 5u);
}

TEST(ListCursor, AListOnlyReadMovesItsViewToTheLastFullPage) {
    ListCursor list(false);
    list.fit(12, 5);
    list.page(1);
    EXPECT_EQ(list.first(), 4u);
    list.toEnd(true);
    EXPECT_EQ(list.first(), 7u);
    list.moveBy(-100);
    EXPECT_EQ(list.first(), 0u);
    // Fewer rows than room: nothing moves.
    list.fit(3, 5);
    list.moveBy(2);
    EXPECT_EQ(list.first(), 0u);
}

}  // namespace
