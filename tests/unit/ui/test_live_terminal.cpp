// The pointer, the wheel, resizes and the quit keys on the scripted
// terminal: input arrives as events, exactly as the terminal driver
// delivers them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/driver.h"
#include "viewer_harness.h"

using namespace harness;
using namespace conio;

namespace {

Event key(int code) { return Event::ofKey(code); }
Event press(int button, int x, int y) { return Event::ofPointer(PointerAction::Press, button, x, y); }
Event release(int button, int x, int y) { return Event::ofPointer(PointerAction::Release, button, x, y); }
Event wheel(PointerAction a) { return Event::ofPointer(a, 0, 10, 10); }

std::vector<Event> operator+(std::vector<Event> a, const std::vector<Event>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<Event> typed(const std::string& text) {
    std::vector<Event> events;
    for (unsigned char c : text) events.push_back(key(c));
    return events;
}

// Index on the first listing row for numberedProgram; -1 when blank.
int topIndex(const Frame& f) {
    const std::string r = f.row(2);
    const auto at = r.find("\"line ");
    return at == std::string::npos ? -1 : std::stoi(r.substr(at + 6));
}

bool rowHas(const Frame& f, int y, const std::string& text) { return f.row(y).find(text) != std::string::npos; }

// ---------------------------------------------------------------- pointer

struct PointerCase {
    const char* what;
    int height;                // screen rows (80 columns)
    std::vector<Event> events;  // after a PgDn from the top; Esc follows
    int expectedTop;           // top index after them
};

void PrintTo(const PointerCase& c, std::ostream* os) { *os << c.what; }

class PointerInListing : public ::testing::TestWithParam<PointerCase> {};

TEST_P(PointerInListing, MovesTheListing) {
    const PointerCase& c = GetParam();
    ViewerRun run = runViewerEvents(hobetaFile(numberedProgram(200)),
                                    std::vector<Event>{key(kPgDn)} + c.events + std::vector<Event>{key(kEsc)},
                                    80, c.height);
    ASSERT_EQ(run.status, 0);
    ASSERT_GE(run.frames.size(), 2u);
    EXPECT_EQ(topIndex(run.frames[run.frames.size() - 2]), c.expectedTop);
}

// After PgDn at 25 rows the top is 22, at 40 rows 37. Rows are 0-based:
// the last is 24 (or 39), the middle 12 (or 19).
INSTANTIATE_TEST_SUITE_P(
    Rows, PointerInListing,
    ::testing::Values(
        PointerCase{"upper half scrolls up", 25, {press(1, 5, 1), release(1, 5, 1)}, 21},
        PointerCase{"row 11 scrolls up", 25, {press(1, 5, 11), release(1, 5, 11)}, 21},
        PointerCase{"row 13 scrolls down", 25, {press(1, 5, 13), release(1, 5, 13)}, 23},
        PointerCase{"row 23 scrolls down", 25, {press(1, 79, 23), release(1, 79, 23)}, 23},
        PointerCase{"middle row waits for the release", 25, {press(1, 5, 12), release(1, 5, 12)}, 22},
        PointerCase{"title row waits for the release", 25, {press(1, 5, 0), release(1, 5, 0)}, 22},
        PointerCase{"released on PgDn nothing: no F-key", 25, {press(1, 5, 0), release(1, 5, 10)}, 22},
        PointerCase{"two presses held", 25, {press(1, 5, 2), press(1, 5, 2), release(1, 5, 2)}, 20},
        PointerCase{"40 rows: row 18 up", 40, {press(1, 5, 18), release(1, 5, 18)}, 36},
        PointerCase{"40 rows: row 20 down", 40, {press(1, 5, 20), release(1, 5, 20)}, 38},
        PointerCase{"40 rows: middle row", 40, {press(1, 5, 19), release(1, 5, 19)}, 37},
        PointerCase{"wheel down three lines", 25, {wheel(PointerAction::WheelDown)}, 25},
        PointerCase{"wheel up three lines", 25, {wheel(PointerAction::WheelUp)}, 19},
        PointerCase{"middle button does nothing", 25, {press(3, 5, 5), release(3, 5, 5)}, 22}),
    [](const auto& info) {
        std::string name = info.param.what;
        for (char& ch : name)
            if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
        return name;
    });

struct KeyBarCase {
    int column;               // of the release on the key bar
    const char* shows;        // text the frame after it shows, "" for none
};

void PrintTo(const KeyBarCase& c, std::ostream* os) { *os << "column " << c.column; }

class PointerOnKeyBar : public ::testing::TestWithParam<KeyBarCase> {};

TEST_P(PointerOnKeyBar, ReleaseActsAsTheFunctionKey) {
    const KeyBarCase& c = GetParam();
    ViewerRun run = runViewerEvents(hobetaFile(numberedProgram(40)),
                                    {press(1, c.column, 24), release(1, c.column, 24), key(kEsc), key(kEsc)});
    // Frames: the listing, the same while the release is waited for, then
    // what the function key opened.
    ASSERT_GE(run.frames.size(), 3u);
    std::string screen;
    for (int y = 1; y <= 25; ++y) screen += run.frames[2].row(y);
    EXPECT_NE(screen.find(c.shows), std::string::npos) << "column " << c.column;
}

INSTANTIATE_TEST_SUITE_P(Columns, PointerOnKeyBar,
                         ::testing::Values(KeyBarCase{0, "Keyboard reference"}, KeyBarCase{7, "Keyboard reference"},
                                           KeyBarCase{8, "Save file as:"}, KeyBarCase{35, "Line number:"},
                                           KeyBarCase{39, "Line number:"}));

TEST(Pointer, KeyBarF10AndRightButtonQuit) {
    for (const std::vector<Event>& events :
         {std::vector<Event>{press(1, 75, 24), release(1, 75, 24)}, std::vector<Event>{press(2, 40, 10), release(2, 40, 10)}}) {
        ViewerRun run = runViewerEvents(hobetaFile(numberedProgram(40)), events + std::vector<Event>{key('z')});
        EXPECT_EQ(run.status, 0);
        // The first frame, the one shown while the release is waited for,
        // then the blank screen of the way out: 'z' is never read.
        ASSERT_EQ(run.frames.size(), 3u);
        EXPECT_EQ(run.frames[2].row(1), std::string(80, ' '));
    }
}

// Any button closes the help window; the right button cancels the go-to
// and save dialogs, and the listing is as before each time.
TEST(Pointer, ClosesAndCancelsDialogs) {
    const std::vector<Event> script = {key(kF1), press(1, 40, 12), release(1, 40, 12),
                                       key(kF5), key('5'), press(2, 1, 1), release(2, 1, 1),
                                       key(kF2), key('x'), press(2, 1, 1), release(2, 1, 1), key(kEsc)};
    ViewerRun run = runViewerEvents(hobetaFile(numberedProgram(40)), script);
    ASSERT_EQ(run.status, 0);
    const Frame& before = run.frames[0];
    const Frame& last = run.frames[run.frames.size() - 2];
    for (int y = 1; y <= 25; ++y) EXPECT_EQ(last.row(y), before.row(y)) << "row " << y;
    EXPECT_FALSE(last.cursorVisible);
}

// ---------------------------------------------------------------- resize

TEST(Resize, LaysTheListingOutAgainAndKeepsTheTopLine) {
    // Line 4 (index 3) on top, then wider, narrower and back.
    ViewerRun run = runViewerEvents(hobetaFile(numberedProgram(100)),
                                    {key(kDown), key(kDown), key(kDown), Event::ofResize(120, 40),
                                     Event::ofResize(90, 30), Event::ofResize(80, 25), key(kEsc)});
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.frames.size(), 8u);
    const Frame& wide = run.frames[4];
    EXPECT_EQ(wide.width, 120);
    EXPECT_EQ(wide.height, 40);
    EXPECT_EQ(topIndex(wide), 3);
    EXPECT_TRUE(rowHas(wide, 1, "NAME:"));
    EXPECT_TRUE(rowHas(wide, 40, "Quit"));
    EXPECT_EQ(topIndex(run.frames[5]), 3);
    // Back at 80x25: cell for cell the screen before the resizes.
    for (int y = 1; y <= 25; ++y) EXPECT_EQ(run.frames[6].row(y), run.frames[3].row(y)) << "row " << y;
}

TEST(Resize, KeepsTheSameBasicLineByItsPlaceNotItsNumber) {
    // Two lines numbered 10, each long enough to wrap at 80 columns; the
    // second on top must stay on top.
    std::vector<u8> program;
    for (int i = 0; i < 2; ++i) {
        const auto line = printLine(10, "\"" + std::string(100, static_cast<char>('a' + i)) + "\"");
        program.insert(program.end(), line.begin(), line.end());
    }
    const auto more = numberedProgram(30);
    program.insert(program.end(), more.begin(), more.end());
    ViewerRun run = runViewerEvents(hobetaFile(program), {key(kDown), key(kDown), Event::ofResize(200, 25), key(kEsc)});
    ASSERT_EQ(run.frames.size(), 5u);
    EXPECT_NE(run.frames[2].row(2).find("10 PRINT \"bbb"), std::string::npos);
    EXPECT_NE(run.frames[3].row(2).find("10 PRINT \"bbb"), std::string::npos);
}

TEST(Resize, TooSmallShowsANoticeUntilLargeEnough) {
    ViewerRun run = runViewerEvents(hobetaFile(numberedProgram(40)),
                                    {key(kDown), Event::ofResize(60, 20), key(kDown), key('j'),
                                     Event::ofResize(80, 25), key(kEsc)});
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.frames.size(), 7u);
    const Frame& small = run.frames[2];
    EXPECT_EQ(small.width, 60);
    bool notice = false;
    for (int y = 1; y <= 20; ++y) notice = notice || (rowHas(small, y, "too small") && rowHas(small, y, "80x25"));
    EXPECT_TRUE(notice);
    // Keys other than the ways out do nothing while it is too small.
    EXPECT_EQ(topIndex(run.frames[5]), 1);
    EXPECT_TRUE(rowHas(run.frames[5], 25, "Quit"));
}

TEST(Resize, QuitKeysWorkWhileTooSmall) {
    for (int quit : {static_cast<int>(kEsc), static_cast<int>(kF10), static_cast<int>('q')}) {
        ViewerRun run = runViewerEvents(hobetaFile(numberedProgram(40)), {Event::ofResize(40, 10), key(quit), key('z')});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.frames.size(), 3u) << quit;
    }
}

TEST(Resize, ABurstEndsWithTheScreenOfTheLastSize) {
    std::vector<Event> burst;
    for (int i = 0; i < 50; ++i) burst.push_back(Event::ofResize(60 + (i * 37) % 140, 15 + (i * 11) % 50));
    burst.push_back(Event::ofResize(100, 30));
    ViewerRun run = runViewerEvents(hobetaFile(numberedProgram(100)), burst + std::vector<Event>{key(kEsc)});
    ViewerRun fresh = runViewerEvents(hobetaFile(numberedProgram(100)), {key(kEsc)}, 100, 30);
    ASSERT_EQ(run.status, 0);
    const Frame& last = run.frames[run.frames.size() - 2];
    ASSERT_EQ(last.width, 100);
    ASSERT_EQ(last.height, 30);
    EXPECT_TRUE(last.cells == fresh.frames[0].cells);
}

TEST(Resize, OpenDialogIsDrawnAgainCentredWithWhatWasTyped) {
    ViewerRun run = runViewerEvents(hobetaFile(numberedProgram(40)),
                                    std::vector<Event>{key(kF5)} + typed("12") +
                                        std::vector<Event>{Event::ofResize(100, 31), Event::ofResize(50, 10),
                                                           Event::ofResize(120, 41), key(kEnter), key(kEsc)});
    ASSERT_EQ(run.status, 0);
    // The go-to window on 120x41: corner at 120/2-10, 41/2-2 (1-based 50, 18).
    const Frame& shown = run.frames[run.frames.size() - 3];
    EXPECT_EQ(shown.width, 120);
    EXPECT_EQ(shown.at(50, 18).ch, 0xC9);
    EXPECT_EQ(shown.row(21).substr(57, 6), "12    ");
    EXPECT_TRUE(shown.cursorVisible);
    // Enter went to line 12, that is the next line up, 20: index 1 on top,
    // the dialog gone.
    const Frame& after = run.frames[run.frames.size() - 2];
    EXPECT_EQ(topIndex(after), 1);
    EXPECT_TRUE(rowHas(after, 41, "Quit"));
    EXPECT_FALSE(after.cursorVisible);
}

}  // namespace
