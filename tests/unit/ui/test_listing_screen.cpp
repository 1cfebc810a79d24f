// The command loop on the scripted driver: scrolling, paging, switches that
// keep the BASIC line on top, go-to-line, and keys that do nothing.
#include <gtest/gtest.h>

#include "console/driver.h"
#include "viewer_harness.h"

using namespace harness;
using namespace conio;

namespace {

// Index of the display line on the first listing row, for numberedProgram
// (one display line per BASIC line); -1 when the band is blank.
int topIndex(const Frame& f) {
    std::string r = f.row(2);
    auto at = r.find("\"line ");
    if (at == std::string::npos) return -1;
    return std::stoi(r.substr(at + 6));
}

bool bandsEqual(const Frame& a, const Frame& b) {
    for (int y = 2; y <= a.height - 1; ++y)
        for (int x = 1; x <= a.width; ++x)
            if (!(a.at(x, y) == b.at(x, y))) return false;
    return true;
}

std::vector<int> digits(const std::string& s) {
    std::vector<int> keys(s.begin(), s.end());
    return keys;
}

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

struct MoveCase {
    const char* what;
    int lines;              // display lines in the program
    std::vector<int> keys;  // before the final Esc
    int expectedTop;        // index on the first listing row after the keys (-1: blank)
};

class Movement : public ::testing::TestWithParam<MoveCase> {};

TEST_P(Movement, PutsTheExpectedLineOnTop) {
    const MoveCase& c = GetParam();
    ViewerRun run = runViewer(hobetaFile(numberedProgram(c.lines)), c.keys + std::vector<int>{kEsc});
    ASSERT_EQ(run.status, 0);
    // One frame before each key, and the blank screen the quit leaves.
    ASSERT_EQ(run.frames.size(), c.keys.size() + 2);
    EXPECT_EQ(topIndex(run.frames[c.keys.size()]), c.expectedTop);
}

const std::vector<int> goTo = {kF5};

INSTANTIATE_TEST_SUITE_P(
    Keys, Movement,
    ::testing::Values(
        MoveCase{"down", 30, {kDown}, 1}, MoveCase{"down up", 30, {kDown, kDown, kUp}, 1},
        MoveCase{"up at the top", 30, {kUp}, 0}, MoveCase{"page down", 30, {kPgDn}, 22},
        MoveCase{"page down twice stops", 30, {kPgDn, kPgDn}, 22},
        MoveCase{"down after the page down", 30, {kPgDn, kDown}, 22},
        MoveCase{"end after the page down", 30, {kPgDn, kEnd}, 22},
        MoveCase{"page up back to the top", 30, {kPgDn, kPgUp}, 0}, MoveCase{"end", 30, {kEnd}, 7},
        MoveCase{"end then page up", 30, {kEnd, kPgUp}, 0},
        MoveCase{"down stops at the last full page", 30, std::vector<int>(10, kDown), 7},
        MoveCase{"page up from 40", 100, {kPgDn, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown,
                                          kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kPgUp},
                 18},
        MoveCase{"home", 100, {kPgDn, kPgDn, kHome}, 0},
        MoveCase{"short listing: nothing moves", 10, {kDown, kPgDn, kEnd}, 0},
        MoveCase{"exactly one page: nothing moves", 23, {kDown, kPgDn, kEnd}, 0},
        MoveCase{"one more than a page", 24, {kDown}, 1},
        MoveCase{"go to 200", 30, goTo + digits("200") + std::vector<int>{kEnter}, 19},
        MoveCase{"go to a missing number: next one up", 30, goTo + digits("205") + std::vector<int>{kEnter}, 20},
        MoveCase{"go to the last line", 30, goTo + digits("300") + std::vector<int>{kEnter}, 29},
        MoveCase{"go above every line: top", 30,
                 std::vector<int>{kPgDn} + goTo + digits("99999") + std::vector<int>{kEnter}, 0},
        MoveCase{"go to cancelled", 30, std::vector<int>{kPgDn} + goTo + digits("50") + std::vector<int>{kEsc}, 22},
        MoveCase{"switches keep the line", 30, {kPgDn, kF3, kF4, kF8}, 22},
        // The keys of less.
        MoveCase{"j", 30, {'j', 'j'}, 2}, MoveCase{"k", 30, {'j', 'j', 'k'}, 1},
        MoveCase{"space", 30, {' '}, 22}, MoveCase{"b", 100, {' ', ' ', 'b'}, 22},
        MoveCase{"G", 30, {'G'}, 7}, MoveCase{"g", 30, {'G', 'g'}, 0}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

TEST(CommandLoop, OneLineScrollsMatchAFullRepaint) {
    // F3 twice re-decodes and repaints the band from the same line, so the
    // frame after it is what a full repaint draws.
    const auto program = hobetaFile(numberedProgram(40));
    ViewerRun down = runViewer(program, {kDown, kDown, kF3, kF3, kEsc});
    ASSERT_EQ(down.frames.size(), 6u);
    EXPECT_EQ(topIndex(down.frames[2]), 2);
    EXPECT_TRUE(bandsEqual(down.frames[2], down.frames[4]));

    ViewerRun up = runViewer(program, {kPgDn, kUp, kF3, kF3, kEsc});
    EXPECT_EQ(topIndex(up.frames[2]), 21);
    EXPECT_TRUE(bandsEqual(up.frames[2], up.frames[4]));
}

TEST(CommandLoop, RowsOfAScrolledBandTakeTheListingColour) {
    // Lines that end in different colours must not leave their colour in
    // the rest of the row that a scroll uncovers.
    std::vector<u8> program;
    for (unsigned n = 1; n <= 30; ++n) {
        auto line = basicLine(n, {0xF5, '1', 0x0E, 0, 0, static_cast<u8>(n), 0, 0, 0x0D});
        program.insert(program.end(), line.begin(), line.end());
    }
    auto config = kTestConfig;
    config[0] = 1;  // hidden numbers shown: every line ends in their colour
    ViewerRun run = runViewer(hobetaFile(program), {kDown, kEsc}, 80, 25, config);
    const Frame& f = run.frames[1];
    EXPECT_EQ(f.at(40, 24).attr, kTestConfig[3]);
    EXPECT_EQ(f.at(40, 2).attr, kTestConfig[3]);
}

TEST(CommandLoop, SwitchFromTheMiddleOfAWrappedLineShowsItsFirstRow) {
    std::vector<u8> program;
    for (unsigned n = 1; n <= 30; ++n) {
        auto line = printLine(n * 10, "\"" + std::string(n == 2 ? 150 : 5, 'x') + "\"");
        program.insert(program.end(), line.begin(), line.end());
    }
    // Line 20 wraps over three display lines: 1, 2, 3. Down twice puts its
    // second display line on top; F3 brings its first back.
    ViewerRun run = runViewer(hobetaFile(program), {kDown, kDown, kF3, kEsc});
    EXPECT_EQ(run.frames[2].row(2).substr(0, 6), "      ");
    EXPECT_EQ(run.frames[3].row(2).substr(0, 12), "   20 PRINT ");
}

TEST(CommandLoop, DuplicateLineNumbersGoToTheFirstAndSwitchesKeepEither) {
    std::vector<u8> program;
    for (auto [n, text] : {std::pair{5u, "a"}, {10u, "first ten"}, {10u, "second ten"}}) {
        auto line = printLine(n, std::string("\"") + text + "\"");
        program.insert(program.end(), line.begin(), line.end());
    }
    for (unsigned n = 20; n <= 400; n += 10) {  // more than a page
        auto line = printLine(n, "\"filler\"");
        program.insert(program.end(), line.begin(), line.end());
    }
    ViewerRun jump = runViewer(hobetaFile(program), goTo + digits("10") + std::vector<int>{kEnter, kEsc, kEsc});
    EXPECT_EQ(jump.frames[jump.frames.size() - 3].row(2).substr(0, 23), "   10 PRINT \"first ten\"");

    // Either line 10 on top, a switch keeps that one there.
    for (int down : {1, 2}) {
        std::vector<int> keys(static_cast<std::size_t>(down), kDown);
        keys.insert(keys.end(), {kF4, kEsc});
        ViewerRun sw = runViewer(hobetaFile(program), keys);
        EXPECT_EQ(sw.frames[static_cast<std::size_t>(down)].row(2), sw.frames[static_cast<std::size_t>(down) + 1].row(2));
    }
}

TEST(CommandLoop, SwitchingTwiceGivesTheSameScreen) {
    const auto program = hobetaFile(numberedProgram(40));
    for (int key : {kF3, kF4, kF8}) {
        ViewerRun run = runViewer(program, {kPgDn, key, key, kEsc});
        EXPECT_TRUE(bandsEqual(run.frames[1], run.frames[3])) << "key " << key;
    }
}

TEST(CommandLoop, QuitLeavesABlankScreenAndTheNormalCursor) {
    for (int key : {kEsc, kF10}) {
        ViewerRun run = runViewer(hobetaFile(numberedProgram(40)), {kDown, key});
        ASSERT_EQ(run.frames.size(), 3u);
        const Frame& last = run.frames.back();
        for (int y = 1; y <= 25; ++y)
            for (int x = 1; x <= 80; ++x) {
                EXPECT_EQ(last.at(x, y).ch, ' ');
                EXPECT_EQ(last.at(x, y).attr, 0x07);
            }
        EXPECT_TRUE(last.cursorVisible);
        EXPECT_EQ(run.status, 0);
    }
}

TEST(CommandLoop, UnboundKeysChangeNothing) {
    ViewerRun run = runViewer(hobetaFile(numberedProgram(40)), {kDown, kF6, kF7, kF9, 'a', 'x', 'Q', kLeft, kEsc});
    for (std::size_t i = 2; i + 1 < run.frames.size(); ++i) EXPECT_TRUE(bandsEqual(run.frames[1], run.frames[i])) << i;
}

TEST(CommandLoop, ProgramWithoutLinesLeavesTheBandBlank) {
    // Three bytes: too short for a line header, so no display line at all.
    ViewerRun run = runViewer(hobetaFile({0x00, 0x0A, 0x05}),
                              goTo + digits("10") + std::vector<int>{kEnter, kDown, kPgDn, kEnd, kF3, kF4, kF8, kEsc});
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.frames.size(), 12u);
    for (std::size_t i : {0u, 4u, 5u, 6u, 7u, 8u, 9u, 10u}) {  // 1..3: the go-to dialog
        for (int y = 2; y <= 24; ++y) EXPECT_EQ(run.frames[i].row(y), std::string(80, ' ')) << "row " << y;
    }
}

TEST(CommandLoop, HelpAndSaveCancelledLeaveTheScreenAsItWas) {
    ViewerRun run = runViewer(hobetaFile(numberedProgram(40)), {kDown, kF1, 'x', kF2, kEsc, kF5, kEsc, kEsc});
    const Frame& before = run.frames[1];
    for (std::size_t i : {3u, 5u, 7u}) {
        for (int y = 1; y <= 25; ++y) EXPECT_EQ(run.frames[i].row(y), before.row(y)) << "frame " << i << " row " << y;
        EXPECT_TRUE(bandsEqual(run.frames[i], before)) << "frame " << i;
        EXPECT_FALSE(run.frames[i].cursorVisible);
    }
    EXPECT_EQ(run.status, 0);
}

}  // namespace
