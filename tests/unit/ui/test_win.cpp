// The framed pop-up window: frame, shadow, separator and title, drawn over
// what is on the screen.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <utility>

#include "dialog_fixture.h"
#include "ui/win.h"

using namespace dialog_fixture;
using ui::setWin;

namespace {

using WinTest = ConsoleTest;

// What the help window puts on each cell: frame columns 10..71, rows 3..22,
// separator on frame row 6 (screen row 8), title " About " from column 38.
Cell expectedHelpCell(int x, int y, Cell before) {
    constexpr u8 color = 0x1F;
    const bool inFrame = x >= 10 && x <= 71 && y >= 3 && y <= 22;
    const bool inShadow = (x >= 72 && x <= 73 && y >= 4 && y <= 23) || (y == 23 && x >= 11 && x <= 71);
    if (inShadow) return {before.ch, static_cast<u8>(before.attr & 0x07)};
    if (!inFrame) return before;
    if (y == 3 && x >= 38 && x <= 44) return {static_cast<u8>(" About "[x - 38]), 0xF1};
    const bool left = x == 10, right = x == 71;
    u8 ch = ' ';
    if (y == 3) ch = left ? 0xC9 : right ? 0xBB : 0xCD;
    else if (y == 22) ch = left ? 0xC8 : right ? 0xBC : 0xCD;
    else if (y == 8) ch = left ? 0xC7 : right ? 0xB6 : 0xC4;
    else if (left || right) ch = 0xBA;
    return {ch, color};
}

TEST_F(WinTest, HelpWindowOn80x25DrawsFrameShadowAndTitle) {
    open();
    // A bright attribute under the shadow, and the same below the frame's
    // bottom-left corner, which belongs to neither frame nor shadow.
    const u8 bright[2] = {'S', 0x1E};
    conio::puttext(72, 10, 72, 10, bright);
    conio::puttext(10, 23, 10, 23, bright);
    const std::vector<Cell> was = screen();

    setWin(10, 3, 61, 19, 6, 0x1F, " About ");

    for (int y = 1; y <= 25; ++y)
        for (int x = 1; x <= 80; ++x) {
            const Cell want = expectedHelpCell(x, y, was[(y - 1) * 80 + (x - 1)]);
            const Cell got = conio::cellAt(x, y);
            ASSERT_TRUE(want == got) << "cell (" << x << ", " << y << "): expected 0x" << std::hex
                                     << int(want.ch) << "/0x" << int(want.attr) << ", got 0x"
                                     << int(got.ch) << "/0x" << int(got.attr);
        }
    EXPECT_TRUE(conio::cellAt(72, 10) == (Cell{'S', 0x06}));
    EXPECT_TRUE(conio::cellAt(10, 23) == (Cell{'S', 0x1E}));

    conio::text_info ti;
    conio::gettextinfo(&ti);
    EXPECT_EQ(ti.winleft, 10);
    EXPECT_EQ(ti.wintop, 3);
    EXPECT_EQ(ti.winright, 71);
    EXPECT_EQ(ti.winbottom, 22);
    EXPECT_EQ(ti.attribute, 0x1F);
    EXPECT_EQ(conio::_wscroll, 1);
}

TEST_F(WinTest, WindowCoordinatesStartAtTheFrameCorner) {
    open();
    setWin(30, 10, 21, 5, 0, 0x70, " Goto ");
    conio::gotoxy(1, 1);
    conio::putch('Q');
    conio::gotoxy(2, 2);
    conio::putch('R');
    EXPECT_EQ(conio::cellAt(30, 10).ch, 'Q');
    EXPECT_TRUE(conio::cellAt(31, 11) == (Cell{'R', 0x70}));
}

struct SeparatorCase {
    int sep;
    int screenRow;  // 0: no separator anywhere
    friend void PrintTo(const SeparatorCase& c, std::ostream* os) { *os << "sep " << c.sep; }
};

class WinSeparator : public WinTest, public ::testing::WithParamInterface<SeparatorCase> {};

TEST_P(WinSeparator, DrawnAcrossTheFrameOverTheSides) {
    open();
    const SeparatorCase& c = GetParam();
    setWin(5, 5, 20, 8, c.sep, 0x3F, " T ");
    for (int y = 5; y <= 13; ++y) {
        const bool sepRow = y == c.screenRow;
        EXPECT_EQ(conio::cellAt(5, y).ch, sepRow ? 0xC7 : y == 5 ? 0xC9 : y == 13 ? 0xC8 : 0xBA) << y;
        EXPECT_EQ(conio::cellAt(25, y).ch, sepRow ? 0xB6 : y == 5 ? 0xBB : y == 13 ? 0xBC : 0xBA) << y;
        if (y == 5 || y == 13) continue;
        for (int x = 6; x <= 24; ++x)
            ASSERT_TRUE(conio::cellAt(x, y) == (Cell{sepRow ? u8{0xC4} : u8{' '}, 0x3F})) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(Rows, WinSeparator,
                         ::testing::Values(SeparatorCase{0, 0}, SeparatorCase{2, 6},
                                           SeparatorCase{5, 9}, SeparatorCase{8, 12}));

struct TitleCase {
    int width, height;
    u8 color;
    const char* title;
    int column;  // window column of the title's first character
    u8 attr;
    friend void PrintTo(const TitleCase& c, std::ostream* os) { *os << '"' << c.title << '"'; }
};

class WinTitle : public WinTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(WinTitle, CentredOnTheTopLineInTheColourWithNibblesExchanged) {
    open();
    const TitleCase& c = GetParam();
    setWin(5, 3, c.width, c.height, 0, c.color, c.title);
    const int first = 5 + c.column - 1;
    const std::string title = c.title;
    for (std::size_t i = 0; i < title.size(); ++i)
        EXPECT_TRUE(conio::cellAt(first + static_cast<int>(i), 3) ==
                    (Cell{static_cast<u8>(title[i]), c.attr}))
            << i;
    EXPECT_TRUE(conio::cellAt(first - 1, 3) == (Cell{0xCD, c.color}));
    EXPECT_TRUE(conio::cellAt(first + static_cast<int>(title.size()), 3) == (Cell{0xCD, c.color}));
    conio::text_info ti;
    conio::gettextinfo(&ti);
    EXPECT_EQ(ti.attribute, c.color);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, WinTitle,
                         ::testing::Values(TitleCase{61, 19, 0x1F, " About ", 29, 0xF1},
                                           TitleCase{21, 5, 0x70, " Goto ", 9, 0x07},
                                           TitleCase{70, 7, 0x3F, " Save file ", 32, 0xF3}));

}  // namespace
