// The console model on the scripted driver: cursor rules, wrapping and
// scrolling, windows, rectangle copies and the input path of getEvent().
#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <vector>

#include "console/conio.h"
#include "console/quit_request.h"
#include "console/scripted_driver.h"

namespace {

using conio::Cell;
using conio::cellAt;

class ConioTest : public ::testing::Test {
protected:
    ConioTest() { attachScreen(80, 25); }
    ~ConioTest() override { conio::detach(); }

    void attachScreen(int width, int height, std::vector<int> keys = {}) {
        auto d = std::make_unique<conio::ScriptedDriver>(width, height, std::move(keys));
        drv = d.get();
        conio::attach(std::move(d));
    }

    // Every cell gets a distinct character and attribute, so that a copy
    // from a wrong place shows.
    static void fillPattern() {
        conio::text_info ti;
        conio::gettextinfo(&ti);
        std::vector<u8> buf;
        for (int y = 1; y <= ti.screenheight; ++y)
            for (int x = 1; x <= ti.screenwidth; ++x) {
                buf.push_back(static_cast<u8>('0' + (x * 7 + y * 13) % 75));
                buf.push_back(static_cast<u8>(x + y * 16));
            }
        ASSERT_EQ(conio::puttext(1, 1, ti.screenwidth, ti.screenheight, buf.data()), 1);
    }

    static std::vector<Cell> snapshot() {
        conio::text_info ti;
        conio::gettextinfo(&ti);
        std::vector<Cell> cells;
        for (int y = 1; y <= ti.screenheight; ++y)
            for (int x = 1; x <= ti.screenwidth; ++x) cells.push_back(cellAt(x, y));
        return cells;
    }

    static void expectCursor(int x, int y) {
        EXPECT_EQ(conio::wherex(), x);
        EXPECT_EQ(conio::wherey(), y);
    }

    conio::ScriptedDriver* drv = nullptr;
};

TEST_F(ConioTest, AttachResetsTheModel) {
    conio::textattr(0x1E);
    conio::window(10, 10, 20, 20);
    conio::_wscroll = 0;
    conio::cputs("xyz");
    attachScreen(90, 30);
    conio::text_info ti;
    conio::gettextinfo(&ti);
    EXPECT_EQ(ti.screenwidth, 90);
    EXPECT_EQ(ti.screenheight, 30);
    EXPECT_EQ(ti.winleft, 1);
    EXPECT_EQ(ti.wintop, 1);
    EXPECT_EQ(ti.winright, 90);
    EXPECT_EQ(ti.winbottom, 30);
    EXPECT_EQ(ti.attribute, 0x07);
    EXPECT_EQ(ti.curx, 1);
    EXPECT_EQ(ti.cury, 1);
    EXPECT_EQ(conio::_wscroll, 1);
    EXPECT_EQ(cellAt(10, 10), (Cell{' ', 0x07}));
}

TEST_F(ConioTest, PutchWritesInTheCurrentAttributeAndAdvances) {
    conio::window(5, 3, 30, 10);
    conio::gotoxy(2, 4);
    conio::textattr(0x4F);
    conio::putch('A');
    conio::cputs("BC");
    EXPECT_EQ(cellAt(6, 6), (Cell{'A', 0x4F}));
    EXPECT_EQ(cellAt(7, 6), (Cell{'B', 0x4F}));
    EXPECT_EQ(cellAt(8, 6), (Cell{'C', 0x4F}));
    expectCursor(5, 4);
}

struct ControlCase {
    const char* name;
    int byte;
    int startX;
    int endX, endY;
    int beeps;
};

class ConioControlTest : public ConioTest, public ::testing::WithParamInterface<ControlCase> {};

TEST_P(ConioControlTest, MovesTheCursorWithoutWriting) {
    const ControlCase& c = GetParam();
    conio::window(11, 6, 20, 10);
    conio::textattr(0x1E);
    conio::gotoxy(c.startX, 3);
    const auto before = snapshot();
    conio::putch(c.byte);
    EXPECT_EQ(snapshot(), before);
    expectCursor(c.endX, c.endY);
    EXPECT_EQ(drv->beeps(), c.beeps);
}

INSTANTIATE_TEST_SUITE_P(Bytes, ConioControlTest,
                         ::testing::Values(ControlCase{"Bell", 7, 5, 5, 3, 1},
                                           ControlCase{"Backspace", 8, 5, 4, 3, 0},
                                           ControlCase{"BackspaceAtLeftColumn", 8, 1, 1, 3, 0},
                                           ControlCase{"LineFeed", 10, 5, 5, 4, 0},
                                           ControlCase{"CarriageReturn", 13, 5, 1, 3, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// Writing the last column of a 10 x 5 window at (11,6)-(20,10).
struct EdgeCase {
    const char* name;
    int wscroll;
    int row;
    int endY;
    bool scrolls;
};

class ConioRightEdgeTest : public ConioTest, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(ConioRightEdgeTest, WrapsAndScrollsByTheSwitch) {
    const EdgeCase& c = GetParam();
    conio::window(11, 6, 20, 10);
    conio::_wscroll = c.wscroll;
    conio::gotoxy(1, 1);
    conio::putch('T');  // marks the top row, to see a scroll
    conio::gotoxy(10, c.row);
    conio::putch('E');
    expectCursor(1, c.endY);
    const int edgeRow = 5 + c.row - (c.scrolls ? 1 : 0);
    EXPECT_EQ(cellAt(20, edgeRow).ch, 'E');
    EXPECT_EQ(cellAt(11, 6).ch, c.scrolls ? ' ' : 'T');
}

INSTANTIATE_TEST_SUITE_P(
    Switch, ConioRightEdgeTest,
    ::testing::Values(EdgeCase{"ScrollOnMiddleRowGoesDown", 1, 2, 3, false},
                      EdgeCase{"NoScrollOnMiddleRowStaysOnRow", 0, 2, 2, false},
                      EdgeCase{"ScrollOnBottomRightScrolls", 1, 5, 5, true},
                      EdgeCase{"NoScrollOnBottomRightKeepsEverything", 0, 5, 5, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConioTest, NextCharacterAfterTheEdgeWithoutScrollOverwritesTheSameRow) {
    conio::window(11, 6, 20, 10);
    conio::_wscroll = 0;
    conio::gotoxy(9, 2);
    conio::cputs("abc");
    EXPECT_EQ(cellAt(19, 7).ch, 'a');
    EXPECT_EQ(cellAt(20, 7).ch, 'b');
    EXPECT_EQ(cellAt(11, 7).ch, 'c');
    EXPECT_EQ(cellAt(11, 8).ch, ' ');
    expectCursor(2, 2);
}

TEST_F(ConioTest, KeyBarOnTheLastScreenCellDoesNotScroll) {
    conio::_wscroll = 0;
    conio::gotoxy(1, 1);
    conio::putch('t');
    conio::gotoxy(1, 25);
    for (int i = 0; i < 80; ++i) conio::putch('k');
    EXPECT_EQ(cellAt(1, 1).ch, 't');
    EXPECT_EQ(cellAt(80, 25).ch, 'k');
    EXPECT_EQ(cellAt(1, 24).ch, ' ');
}

class ConioLineFeedTest : public ConioTest, public ::testing::WithParamInterface<int> {};

TEST_P(ConioLineFeedTest, OnTheBottomRowScrollsWhateverTheSwitch) {
    conio::window(11, 6, 20, 10);
    conio::_wscroll = GetParam();
    conio::textattr(0x2A);
    conio::cputs("top");
    conio::gotoxy(4, 5);
    conio::putch('b');
    conio::putch(10);
    expectCursor(5, 5);
    EXPECT_EQ(cellAt(11, 6).ch, ' ');
    EXPECT_EQ(cellAt(14, 9).ch, 'b');
    for (int x = 11; x <= 20; ++x) EXPECT_EQ(cellAt(x, 10), (Cell{' ', 0x2A})) << x;
}

INSTANTIATE_TEST_SUITE_P(Switch, ConioLineFeedTest, ::testing::Values(0, 1));

TEST_F(ConioTest, ScrollingASubWindowLeavesTheRestOfTheScreen) {
    fillPattern();
    const auto before = snapshot();
    conio::window(11, 6, 20, 10);
    conio::textattr(0x5C);
    conio::gotoxy(1, 5);
    conio::putch(10);
    for (int y = 1; y <= 25; ++y)
        for (int x = 1; x <= 80; ++x) {
            const Cell was = before[static_cast<std::size_t>(y - 1) * 80 + (x - 1)];
            const bool inside = x >= 11 && x <= 20 && y >= 6 && y <= 10;
            Cell expected = was;
            if (inside && y < 10) expected = before[static_cast<std::size_t>(y) * 80 + (x - 1)];
            if (inside && y == 10) expected = Cell{' ', 0x5C};
            ASSERT_EQ(cellAt(x, y), expected) << x << "," << y;
        }
}

TEST_F(ConioTest, TextFlowsOverRowsAndScrollsWithTheSwitchOn) {
    conio::window(1, 1, 4, 2);
    conio::cputs("abcdefghij");
    // "abcd" scrolled away, "efgh" on row 1, "ij" on row 2.
    EXPECT_EQ(cellAt(1, 1).ch, 'e');
    EXPECT_EQ(cellAt(4, 1).ch, 'h');
    EXPECT_EQ(cellAt(1, 2).ch, 'i');
    EXPECT_EQ(cellAt(2, 2).ch, 'j');
    expectCursor(3, 2);
}

struct GotoCase {
    int x, y;
    bool accepted;
};

class ConioGotoTest : public ConioTest, public ::testing::WithParamInterface<GotoCase> {};

TEST_P(ConioGotoTest, OnlyInsideTheWindow) {
    const GotoCase& c = GetParam();
    conio::window(11, 6, 20, 10);
    conio::gotoxy(3, 4);
    conio::gotoxy(c.x, c.y);
    if (c.accepted)
        expectCursor(c.x, c.y);
    else
        expectCursor(3, 4);
}

INSTANTIATE_TEST_SUITE_P(Positions, ConioGotoTest,
                         ::testing::Values(GotoCase{1, 1, true}, GotoCase{10, 5, true},
                                           GotoCase{0, 1, false}, GotoCase{1, 0, false},
                                           GotoCase{11, 1, false}, GotoCase{1, 6, false},
                                           GotoCase{-5, -5, false}));

struct WindowCase {
    int l, t, r, b;
    bool accepted;
};

class ConioWindowTest : public ConioTest, public ::testing::WithParamInterface<WindowCase> {};

TEST_P(ConioWindowTest, OnlyWithinTheScreenAndInOrder) {
    const WindowCase& c = GetParam();
    conio::window(2, 3, 40, 20);
    conio::gotoxy(5, 6);
    conio::window(c.l, c.t, c.r, c.b);
    conio::text_info ti;
    conio::gettextinfo(&ti);
    if (c.accepted) {
        EXPECT_EQ((std::vector<int>{ti.winleft, ti.wintop, ti.winright, ti.winbottom}),
                  (std::vector<int>{c.l, c.t, c.r, c.b}));
        expectCursor(1, 1);
    } else {
        EXPECT_EQ((std::vector<int>{ti.winleft, ti.wintop, ti.winright, ti.winbottom}),
                  (std::vector<int>{2, 3, 40, 20}));
        expectCursor(5, 6);
    }
}

INSTANTIATE_TEST_SUITE_P(Rectangles, ConioWindowTest,
                         ::testing::Values(WindowCase{1, 1, 80, 25, true}, WindowCase{7, 7, 7, 7, true},
                                           WindowCase{0, 1, 10, 10, false},
                                           WindowCase{1, 0, 10, 10, false},
                                           WindowCase{1, 1, 81, 25, false},
                                           WindowCase{1, 1, 80, 26, false},
                                           WindowCase{10, 1, 9, 5, false},
                                           WindowCase{1, 5, 10, 4, false}));

TEST_F(ConioTest, ClrscrBlanksTheWindowInTheCurrentAttribute) {
    fillPattern();
    const auto before = snapshot();
    conio::window(11, 6, 20, 10);
    conio::gotoxy(4, 4);
    conio::textattr(0x3B);
    conio::clrscr();
    expectCursor(1, 1);
    for (int y = 1; y <= 25; ++y)
        for (int x = 1; x <= 80; ++x) {
            const bool inside = x >= 11 && x <= 20 && y >= 6 && y <= 10;
            const Cell expected =
                inside ? Cell{' ', 0x3B} : before[static_cast<std::size_t>(y - 1) * 80 + (x - 1)];
            ASSERT_EQ(cellAt(x, y), expected) << x << "," << y;
        }
}

TEST_F(ConioTest, ClreolBlanksToTheWindowEdgeAndKeepsTheCursor) {
    fillPattern();
    const auto before = snapshot();
    conio::window(11, 6, 20, 10);
    conio::gotoxy(4, 2);
    conio::textattr(0x61);
    conio::clreol();
    expectCursor(4, 2);
    for (int x = 1; x <= 80; ++x) {
        const Cell expected = x >= 14 && x <= 20 ? Cell{' ', 0x61} : before[6 * 80 + (x - 1)];
        EXPECT_EQ(cellAt(x, 7), expected) << x;
    }
    EXPECT_EQ(cellAt(14, 6), before[5 * 80 + 13]);
}

TEST_F(ConioTest, GettextLaysOutCellsRowByRow) {
    conio::textattr(0x12);
    conio::gotoxy(3, 2);
    conio::cputs("ab");
    conio::gotoxy(3, 3);
    conio::textattr(0x34);
    conio::cputs("cd");
    u8 buf[8];
    ASSERT_EQ(conio::gettext(3, 2, 4, 3, buf), 1);
    const u8 expected[8] = {'a', 0x12, 'b', 0x12, 'c', 0x34, 'd', 0x34};
    EXPECT_EQ(std::vector<u8>(buf, buf + 8), std::vector<u8>(expected, expected + 8));
}

TEST_F(ConioTest, GettextPuttextRoundTrip) {
    fillPattern();
    const auto before = snapshot();
    std::vector<u8> saved(64 * 21 * 2);
    ASSERT_EQ(conio::gettext(10, 3, 73, 23, saved.data()), 1);
    conio::textattr(0x1F);
    conio::window(10, 3, 73, 23);
    conio::clrscr();
    conio::cputs("something on top");
    ASSERT_EQ(conio::puttext(10, 3, 73, 23, saved.data()), 1);
    EXPECT_EQ(snapshot(), before);
}

struct RectCase {
    int l, t, r, b;
};

class ConioOffScreenTest : public ConioTest, public ::testing::WithParamInterface<RectCase> {};

TEST_P(ConioOffScreenTest, RectangleCopiesRefuseAndTouchNothing) {
    const RectCase& c = GetParam();
    fillPattern();
    const auto before = snapshot();
    std::vector<u8> buf(100 * 30 * 2, 0xAA);
    EXPECT_EQ(conio::gettext(c.l, c.t, c.r, c.b, buf.data()), 0);
    EXPECT_EQ(buf, std::vector<u8>(100 * 30 * 2, 0xAA));
    EXPECT_EQ(conio::puttext(c.l, c.t, c.r, c.b, buf.data()), 0);
    EXPECT_EQ(conio::movetext(c.l, c.t, c.r, c.b, 1, 1), 0);
    EXPECT_EQ(snapshot(), before);
}

INSTANTIATE_TEST_SUITE_P(Rectangles, ConioOffScreenTest,
                         ::testing::Values(RectCase{0, 1, 5, 5}, RectCase{1, 0, 5, 5},
                                           RectCase{75, 1, 81, 5}, RectCase{1, 20, 5, 26},
                                           RectCase{6, 1, 5, 5}, RectCase{1, 6, 5, 5}));

TEST_F(ConioTest, MovetextRefusesADestinationOffTheScreen) {
    fillPattern();
    const auto before = snapshot();
    EXPECT_EQ(conio::movetext(1, 1, 10, 5, 72, 1), 0);
    EXPECT_EQ(conio::movetext(1, 1, 10, 5, 1, 22), 0);
    EXPECT_EQ(snapshot(), before);
}

struct MoveCase {
    const char* name;
    int l, t, r, b, dl, dt;
};

class ConioMovetextTest : public ConioTest, public ::testing::WithParamInterface<MoveCase> {};

TEST_P(ConioMovetextTest, CopiesOverlappingBlocks) {
    const MoveCase& c = GetParam();
    fillPattern();
    const auto before = snapshot();
    ASSERT_EQ(conio::movetext(c.l, c.t, c.r, c.b, c.dl, c.dt), 1);
    const int dr = c.dl + c.r - c.l, db = c.dt + c.b - c.t;
    for (int y = 1; y <= 25; ++y)
        for (int x = 1; x <= 80; ++x) {
            int sx = x, sy = y;
            if (x >= c.dl && x <= dr && y >= c.dt && y <= db) {
                sx = x - c.dl + c.l;
                sy = y - c.dt + c.t;
            }
            ASSERT_EQ(cellAt(x, y), before[static_cast<std::size_t>(sy - 1) * 80 + (sx - 1)])
                << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, ConioMovetextTest,
    ::testing::Values(MoveCase{"ListingUpOneRow", 1, 3, 80, 24, 1, 2},
                      MoveCase{"ListingDownOneRow", 1, 2, 80, 23, 1, 3},
                      MoveCase{"RightAndDown", 5, 5, 30, 12, 8, 7},
                      MoveCase{"LeftAndUp", 8, 7, 33, 14, 5, 5},
                      MoveCase{"OntoItself", 3, 3, 9, 9, 3, 3}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConioTest, GetEventPresentsTheModelBeforeWaiting) {
    attachScreen(80, 25, {'x'});
    conio::window(11, 6, 20, 10);
    conio::gotoxy(3, 2);
    conio::textattr(0x1E);
    conio::putch('Q');
    conio::_setcursortype(conio::_NOCURSOR);
    EXPECT_EQ(drv->presents(), 0);
    EXPECT_EQ(conio::getEvent().key, 'x');
    EXPECT_EQ(drv->presents(), 1);
    EXPECT_EQ(drv->frameCell(13, 7), (Cell{'Q', 0x1E}));
    EXPECT_EQ(drv->frame().size(), 80u * 25u);
    // The cursor after the 'Q': window (4,2) is screen column 14, row 7.
    EXPECT_EQ(drv->cursorX(), 13);
    EXPECT_EQ(drv->cursorY(), 6);
    EXPECT_FALSE(drv->cursorVisible());
}

TEST_F(ConioTest, CursorShapeShowsAgain) {
    attachScreen(80, 25, {'a', 'b'});
    conio::_setcursortype(conio::_NOCURSOR);
    conio::getEvent().key;
    EXPECT_FALSE(drv->cursorVisible());
    conio::_setcursortype(conio::_NORMALCURSOR);
    conio::getEvent().key;
    EXPECT_TRUE(drv->cursorVisible());
}

TEST_F(ConioTest, GetEventGivesOneCodePerKey) {
    attachScreen(80, 25, {conio::kF1, 'a', conio::kDown, 255});
    for (int expected : {int(conio::kF1), int('a'), int(conio::kDown), 255}) EXPECT_EQ(conio::getEvent().key, expected);
    EXPECT_EQ(drv->keysLeft(), 0u);
    EXPECT_EQ(drv->presents(), 4);
}

TEST_F(ConioTest, ExhaustedScriptAnswersEscAndCounts) {
    attachScreen(80, 25, {'a'});
    EXPECT_EQ(conio::getEvent().key, 'a');
    EXPECT_EQ(drv->exhaustedReads(), 0);
    EXPECT_EQ(conio::getEvent().key, conio::kEsc);
    EXPECT_EQ(conio::getEvent().key, conio::kEsc);
    EXPECT_EQ(drv->exhaustedReads(), 2);
}

TEST_F(ConioTest, QuitRequestComesOutOfGetEvent) {
    attachScreen(80, 25, {conio::ScriptedDriver::quitKey(SIGTERM)});
    try {
        conio::getEvent().key;
        FAIL() << "no quit request";
    } catch (const conio::QuitRequest& q) {
        EXPECT_EQ(q.signal, SIGTERM);
        EXPECT_EQ(q.exitStatus(), 128 + SIGTERM);
    }
    EXPECT_EQ(conio::QuitRequest{SIGINT}.exitStatus(), 0);
}

TEST_F(ConioTest, CprintfFormatsLongOutput) {
    attachScreen(300, 10);
    const std::string longText(1500, 'z');
    EXPECT_EQ(conio::cprintf("%d:%s|", 42, longText.c_str()), 1504);
    EXPECT_EQ(cellAt(1, 1).ch, '4');
    EXPECT_EQ(cellAt(3, 1).ch, ':');
    EXPECT_EQ(cellAt(300, 5).ch, 'z');
    EXPECT_EQ(cellAt(3, 6).ch, 'z');
    EXPECT_EQ(cellAt(4, 6).ch, '|');
    expectCursor(5, 6);
}

TEST_F(ConioTest, WideScreenBeyond255Columns) {
    attachScreen(300, 30, {'k'});
    conio::text_info ti;
    conio::gettextinfo(&ti);
    EXPECT_EQ(ti.screenwidth, 300);
    conio::window(260, 2, 300, 4);
    conio::_wscroll = 0;
    conio::gotoxy(41, 3);
    conio::putch('W');
    EXPECT_EQ(cellAt(300, 4).ch, 'W');
    conio::gotoxy(40, 1);
    EXPECT_EQ(conio::movetext(299, 4, 300, 4, 1, 30), 1);
    EXPECT_EQ(cellAt(2, 30).ch, 'W');
    conio::getEvent().key;
    EXPECT_EQ(drv->cursorX(), 298);
    EXPECT_EQ(drv->cursorY(), 1);
    EXPECT_EQ(drv->frameCell(300, 4).ch, 'W');
}

}  // namespace
