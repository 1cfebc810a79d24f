// Following jumps on the scripted terminal: Tab and Shift+Tab select the
// targets on the screen, Enter follows one, Backspace comes back, x lists
// the lines that refer to the line on top.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "analysis/references.h"
#include "base/attr.h"
#include "config/palette.h"
#include "console/driver.h"
#include "formats/program.h"
#include "ui/viewer.h"
#include "formats/plus3dos.h"
#include "viewer_harness.h"

using namespace harness;
using namespace conio;

namespace {

constexpr u8 kGoTo = 236, kGoSub = 237, kRun = 247, kVal = 176, kPrint = 245, kRem = 234;

// Digits followed by a hidden integer that may say otherwise.
std::vector<u8> number(const std::string& digits, unsigned hidden) {
    std::vector<u8> out(digits.begin(), digits.end());
    out.insert(out.end(), {0x0E, 0x00, 0x00, static_cast<u8>(hidden & 0xFF), static_cast<u8>(hidden >> 8), 0x00});
    return out;
}

std::vector<u8> concat(std::initializer_list<std::vector<u8>> parts) {
    std::vector<u8> out;
    for (const std::vector<u8>& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

std::vector<u8> text(const std::string& s) { return {s.begin(), s.end()}; }

// One line holding a single jump statement.
std::vector<u8> jumpLine(unsigned line, u8 keyword, const std::vector<u8>& argument) {
    return basicLine(line, concat({{keyword}, argument, {0x0D}}));
}

// 10 GO TO 40, 20 GO SUB 35 (no such line), 30 GO TO 100*k (computed),
// 40 RUN VAL "9999" (past the last line), 50 GO TO 10 whose hidden
// number says 40.
std::vector<u8> jumpsProgram() {
    return concat({jumpLine(10, kGoTo, number("40", 40)), jumpLine(20, kGoSub, number("35", 35)),
                   jumpLine(30, kGoTo, concat({number("100", 100), text("*k")})),
                   jumpLine(40, kRun, concat({{kVal}, text("\"9999\"")})), jumpLine(50, kGoTo, number("10", 40))});
}

// The characters whose colours were exchanged from `before` to `after`.
std::string highlighted(const Frame& before, const Frame& after) {
    std::string out;
    for (std::size_t i = 0; i < after.cells.size(); ++i)
        if (after.cells[i].attr != before.cells[i].attr) out += static_cast<char>(after.cells[i].ch);
    return out;
}

// A run of `keys`, then F10; the frames end with the one the last of the
// keys left.
ViewerRun runKeys(const std::vector<u8>& program, std::vector<int> keys) {
    keys.push_back(kF10);
    ViewerRun run = runViewer(hobetaFile(program), keys);
    if (run.frames.size() > keys.size()) run.frames.resize(keys.size());
    return run;
}

TEST(Jumps, TabAndShiftTabSelectTheTargetsOnScreenInTurn) {
    struct Case {
        std::vector<int> keys;
        std::string selected;
    };
    for (const Case& c : {Case{{kTab}, "40"}, Case{{kTab, kTab}, "35"}, Case{{kTab, kTab, kTab}, "100"},
                          Case{{kTab, kTab, kTab, kTab}, "VAL \"9999\""}, Case{{kBackTab}, "10"},
                          Case{{kBackTab, kBackTab}, "VAL \"9999\""}, Case{std::vector<int>(6, kTab), "40"},
                          Case{{kTab, kBackTab}, "10"}}) {
        const ViewerRun run = runKeys(jumpsProgram(), c.keys);
        ASSERT_EQ(run.status, 0);
        EXPECT_EQ(highlighted(run.frames.front(), run.frames.back()), c.selected) << c.keys.size();
    }
}

TEST(Jumps, EnterFollowsTheSelectedTargetAndSaysWhatTheListingDoesNot) {
    struct Case {
        const char* name;
        std::vector<int> keys;
        std::string top;     // the first listing row after the keys
        std::string notice;  // the key-bar row, or empty for the key bar
    };
    const Case cases[] = {
        {"Exists", {kTab, kEnter}, "   40 RUN VAL \"9999\"", ""},
        {"Missing", {kTab, kTab, kEnter}, "   40 RUN", "no line 35: runs from 40"},
        {"Computed", {kTab, kTab, kTab, kEnter}, "   10 GO TO 40", "GO TO: computed target, not followed"},
        {"PastTheEnd", {kBackTab, kBackTab, kEnter}, "   10 GO TO 40", "no line 9999: ends the program"},
        {"HiddenDiffers", {kBackTab, kEnter}, "   40 RUN", "GO TO 10 hides 40: goes to 40"},
        {"NothingSelected", {kEnter}, "   10 GO TO 40", "No jump selected: Tab selects one"},
        {"NothingToGoBackTo", {kBackspace}, "   10 GO TO 40", "No jump to come back from"},
        {"Back", {kTab, kEnter, kBackspace}, "   10 GO TO 40", ""},
    };
    for (const Case& c : cases) {
        const ViewerRun run = runKeys(jumpsProgram(), c.keys);
        ASSERT_EQ(run.status, 0) << c.name;
        const Frame& last = run.frames.back();
        EXPECT_EQ(last.row(2).substr(0, c.top.size()), c.top) << c.name;
        if (c.notice.empty()) EXPECT_EQ(last.row(25).substr(0, 7), "1Help  ") << c.name;
        else EXPECT_EQ(last.row(25).substr(0, c.notice.size() + 1), c.notice + " ") << c.name;
    }
}

TEST(Jumps, NoticesForTargetsTheListingMisleadsAbout) {
    struct Case {
        const char* name;
        std::vector<u8> argument;  // behind GO TO on line 10; line 40 follows
        std::string top;
        std::string notice;
    };
    const Case cases[] = {
        {"HiddenToMissing", number("20", 35), "   40 ", "GO TO 20 hides 35: goes to 35; no line 35: runs from 40"},
        {"HiddenPastTheEnd", number("40", 99), "   10 ", "GO TO 40 hides 99: goes to 99; no line 99: ends the program"},
        // 70000 in the floating form: above every line number.
        {"NoLineNumber", concat({text("70000"), {0x0E, 0x91, 0x08, 0xB8, 0x00, 0x00}}), "   10 ",
         "GO TO 70000: no line number, not followed"},
        {"ValWithSpaces", concat({{kVal}, text("\" 4 0 \"")}), "   40 ", ""},
        {"ValRoundsUp", concat({{kVal}, text("\"39.5\"")}), "   40 ", ""},
    };
    for (const Case& c : cases) {
        const ViewerRun run =
            runKeys(concat({jumpLine(10, kGoTo, c.argument), printLine(40, "x")}), {kTab, kEnter});
        ASSERT_EQ(run.status, 0) << c.name;
        EXPECT_EQ(run.frames.back().row(2).substr(0, 6), c.top) << c.name;
        const std::string bar = c.notice.empty() ? "1Help  " : c.notice + " ";
        EXPECT_EQ(run.frames.back().row(25).substr(0, bar.size()), bar) << c.name;
    }
}

TEST(Jumps, BackReturnsWithTheTargetFollowedStillSelected) {
    const ViewerRun run = runKeys(jumpsProgram(), {kTab, kTab, kEnter, kBackspace, kEnter});
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(highlighted(run.frames[0], run.frames[4]), "35");
    // Enter again follows the same target.
    EXPECT_EQ(run.frames.back().row(2).substr(0, 9), "   40 RUN");
}

TEST(Jumps, HistoryKeepsTheLatestPlacesUpToItsDepth) {
    // Lines 1..80, each going to the next one.
    std::vector<u8> program;
    constexpr int kLines = 80, kFollowed = 70, kDepth = 64;
    for (int n = 1; n <= kLines; ++n)
        program = concat({program, jumpLine(n, kGoTo, number(std::to_string(n + 1), n + 1))});
    std::vector<int> keys;
    for (int i = 0; i < kFollowed; ++i) keys.insert(keys.end(), {kTab, kEnter});
    const std::size_t followed = keys.size();
    keys.insert(keys.end(), kDepth, kBackspace);
    const std::size_t back = keys.size();
    keys.push_back(kBackspace);
    const ViewerRun run = runKeys(program, keys);
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(run.frames[followed].row(2).substr(0, 6), "   71 ");
    EXPECT_EQ(run.frames[back].row(2).substr(0, 6), "    7 ");
    EXPECT_EQ(run.frames.back().row(2).substr(0, 6), "    7 ");
    EXPECT_EQ(run.frames.back().row(25).substr(0, 25), "No jump to come back from");
}

TEST(Jumps, EscAndScrollingAwayLetTheSelectionGo) {
    // Esc with a target selected lets it go and leaves the listing open.
    ViewerRun run = runKeys(jumpsProgram(), {kTab, kEsc});
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.frames.size(), 3u);
    EXPECT_TRUE(run.frames[2].cells == run.frames[0].cells);
    // A target scrolled off the screen is no longer selected: back on the
    // screen it is not highlighted, and Enter follows nothing.
    std::vector<u8> program = jumpsProgram();
    for (unsigned n = 100; n < 130; ++n) program = concat({program, printLine(n, "filler")});
    run = runKeys(program, {kTab, kDown, kUp, kEnter});
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(highlighted(run.frames[0], run.frames[3]), "");
    EXPECT_EQ(run.frames.back().row(25).substr(0, 16), "No jump selected");
    // One still on the screen after a scroll stays selected.
    run = runKeys(program, {kTab, kTab, kDown, kEnter});
    EXPECT_EQ(run.frames.back().row(25).substr(0, 24), "no line 35: runs from 40");
}

// 5 REM GO TO 99 (a comment refers to nothing); 10 PRINT "`", a colour
// control in the string, then GO TO 20 whose hidden number says 30, and
// GO SUB VAL " 30 "; 20 and 30 to land on.
std::vector<u8> switchesProgram() {
    return concat({basicLine(5, concat({{kRem}, text("GO TO 99"), {0x0D}})),
                   basicLine(10, concat({{kPrint}, text("\"`"), {0x10, 0x02}, text("x\":"), {kGoTo}, number("20", 30),
                                         text(":"), {kGoSub, kVal}, text("\" 30 \""), {0x0D}})),
                   printLine(20, "a"), printLine(30, "b")});
}

TEST(Jumps, TheHighlightSitsOnTheTargetWhateverTheSwitches) {
    const std::vector<std::vector<int>> switches = {{}, {kF3}, {kF4}, {kF8}, {'u'}, {'a'}, {kF3, kF4, kF8, 'u', 'a'}};
    for (const std::vector<int>& on : switches) {
        std::vector<int> keys = on;
        keys.insert(keys.end(), {kTab, kTab});
        const ViewerRun run = runKeys(switchesProgram(), keys);
        ASSERT_EQ(run.status, 0);
        const std::size_t n = on.size();
        EXPECT_EQ(highlighted(run.frames[n], run.frames[n + 1]), "20") << n;
        EXPECT_EQ(highlighted(run.frames[n], run.frames[n + 2]), "VAL \" 30 \"") << n;
    }
}

TEST(Jumps, TheHighlightFollowsTheTargetToAnotherWidth) {
    // The line wraps at 80 columns, its target on the second row; at 132
    // it does not.
    const std::vector<u8> program =
        concat({basicLine(10, concat({{kPrint}, text("\"" + std::string(70, 'x') + "\":"), {kGoTo}, number("20", 20),
                                      {0x0D}})),
                printLine(20, "a")});
    const ViewerRun run = runViewerEvents(
        hobetaFile(program), {Event::ofKey(kTab), Event::ofResize(132, 25), Event::ofKey(kF10)}, 80, 25);
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.frames.size(), 4u);
    EXPECT_EQ(highlighted(run.frames[0], run.frames[1]), "20");
    EXPECT_EQ(run.frames[1].row(3).find("GO TO 20"), 12u);
    // There the digits stand behind "GO TO " on the first row, in the text
    // colour (as the string's x) with the nibbles exchanged.
    const Frame& wide = run.frames[2];
    const std::size_t at = wide.row(2).find("GO TO 20");
    ASSERT_NE(at, std::string::npos);
    const int digits = static_cast<int>(at) + 7;
    for (int x : {digits, digits + 1}) EXPECT_EQ(wide.at(x, 2).attr, swapNibbles(wide.at(14, 2).attr)) << x;
    EXPECT_EQ(wide.at(digits + 2, 2).attr, wide.at(14, 2).attr);
}

// The row of `frame` that holds `text`, or 0.
int rowWith(const Frame& frame, const std::string& text) {
    for (int y = 1; y <= frame.height; ++y)
        if (frame.row(y).find(text) != std::string::npos) return y;
    return 0;
}

TEST(Jumps, XListsTheLinesReferringToTheTopLineAndEnterGoesToOne) {
    // Line 40 on top; then x, the second row, Enter; then back.
    const ViewerRun run = runKeys(jumpsProgram(), {kTab, kEnter, 'x', kDown, kEnter, kBackspace});
    ASSERT_EQ(run.status, 0);
    const Frame& window = run.frames[3];
    EXPECT_NE(rowWith(window, " Lines that refer to 40 "), 0);
    const int first = rowWith(window, "   10:1  GO TO 40");
    ASSERT_NE(first, 0);
    EXPECT_EQ(rowWith(window, "   20:1  GO SUB 35 (no line 35)"), first + 1);
    EXPECT_EQ(rowWith(window, "   50:1  GO TO 10 (hides 40)"), first + 2);
    // The chosen row is drawn in reverse.
    const int column = static_cast<int>(window.row(first).find("10:1")) + 1;
    EXPECT_NE(run.frames[4].at(column, first + 1).attr, run.frames[4].at(column, first).attr);
    // Line 20 on top with its reference selected; Backspace: line 40 again.
    const Frame& there = run.frames[5];
    EXPECT_EQ(there.row(2).substr(0, 14), "   20 GO SUB 3");
    for (int x : {14, 15}) EXPECT_EQ(there.at(x, 2).attr, swapNibbles(run.frames[0].at(x, 3).attr)) << x;
    EXPECT_EQ(run.frames.back().row(2).substr(0, 9), "   40 RUN");
}

TEST(Jumps, TheReferringLinesWindowClosesWithEscOrGoesWhereClicked) {
    // Esc: the listing as it was, line 40 on top.
    ViewerRun run = runKeys(jumpsProgram(), {kTab, kEnter, 'x', kEsc});
    ASSERT_EQ(run.status, 0);
    EXPECT_TRUE(run.frames.back().cells == run.frames[2].cells);
    // Its three rows stand on screen rows 11 to 13 (0-based 10 to 12) from
    // column 19: a press on the second goes to line 20.
    std::vector<Event> events = {Event::ofKey(kTab), Event::ofKey(kEnter), Event::ofKey('x'),
                                 Event::ofPointer(PointerAction::Press, 1, 30, 11),
                                 Event::ofPointer(PointerAction::Release, 1, 30, 11), Event::ofKey(kF10)};
    run = runViewerEvents(hobetaFile(jumpsProgram()), events);
    ASSERT_EQ(run.status, 0);
    ASSERT_GE(run.frames.size(), 6u);
    EXPECT_NE(run.frames[3].row(12).find("20:1  GO SUB 35"), std::string::npos);
    EXPECT_EQ(run.frames[5].row(2).substr(0, 14), "   20 GO SUB 3");
}

TEST(Jumps, XSaysSoWhenNoLineRefersToTheTopLine) {
    const ViewerRun run = runKeys(jumpsProgram(), {'x'});
    EXPECT_EQ(run.frames.back().row(25).substr(0, 26), "No line refers to line 10 ");
}

}  // namespace

// The viewer collects the references in the pass that decodes the program
// for the screen; what it finds is what a pass of its own finds, whatever
// the switches, and with the 128K keywords (PLAY starts a statement).
TEST(Jumps, TheViewersOwnPassFindsWhatACollectingPassFinds) {
    constexpr u8 kPlay = 164;
    const struct Case {
        const char* name;
        std::vector<u8> basic;
        bool keywords128;
    } cases[] = {
        {"jumps", jumpsProgram(), false},
        {"jump in a comment", concat({basicLine(5, concat({{kRem}, text("GO TO 10"), {0x0D}})), jumpsProgram()}), false},
        {"128K PLAY", concat({basicLine(5, concat({{kPlay}, text("\"a\":"), {kGoTo}, number("50", 50), {0x0D}})),
                             jumpsProgram()}),
         true},
        {"PLAY as a 48K character", concat({basicLine(5, concat({{kPlay}, text("\"a\":"), {kGoTo}, number("50", 50),
                                                                {0x0D}})),
                                           jumpsProgram()}),
         false},
    };
    for (const Case& c : cases) {
        for (const bool allShown : {false, true}) {
            Program program;
            program.basic = c.basic;
            program.dialect = c.keywords128 ? &spectrum128() : &spectrum48();
            ConfigBlock config{};
            config.flags.numbers = config.flags.codes = config.flags.comments = allShown;
            Viewer viewer(program, config, 80, 25);
            viewer.decodeProgram();
            const CrossReferences expected = collectReferences(program.basic, *program.dialect);
            const CrossReferences& found = viewer.jumps.xref;
            ASSERT_EQ(found.references.size(), expected.references.size()) << c.name;
            for (std::size_t i = 0; i < expected.references.size(); ++i) {
                const Reference &a = found.references[i], &b = expected.references[i];
                EXPECT_EQ(std::tie(a.lineIndex, a.line, a.statement, a.keyword, a.at, a.target, a.landing, a.missing,
                                   a.computed, a.digits),
                          std::tie(b.lineIndex, b.line, b.statement, b.keyword, b.at, b.target, b.landing, b.missing,
                                   b.computed, b.digits))
                    << c.name << " reference " << i;
            }
            EXPECT_EQ(found.lineNumbers, expected.lineNumbers) << c.name;
            for (std::size_t line = 0; line < expected.lineNumbers.size(); ++line) {
                const std::span<const std::size_t> a = found.referrers(line), b = expected.referrers(line);
                EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end())) << c.name << " line " << line;
            }
        }
    }
}

namespace {

// NextBASIC: Tab selects the name behind PROC, Enter goes to the line of its
// DEFPROC; a procedure no line defines says so and stays.
TEST(Jumps, ProcGoesToItsDefproc) {
    constexpr u8 kProc = 0x93, kDefproc = 0x91;
    const std::vector<u8> program =
        concat({basicLine(10, concat({{kProc}, text("main():"), {kProc}, text("none()"), {0x0D}})),
                printLine(20, "x"), basicLine(30, concat({{kDefproc}, text("main()"), {0x0D}}))});
    // A +3DOS file, as a Next saves it: only such containers hold NextBASIC.
    Program saved;
    saved.basic = program;
    std::vector<int> keys = {kTab, kEnter, kBackspace, kTab, kEnter, kF10};
    ViewerRun run = runViewer(plus3dosOfProgram(saved), keys);
    run.frames.resize(std::min(run.frames.size(), keys.size()));
    ASSERT_EQ(run.status, 0);
    EXPECT_EQ(highlighted(run.frames[0], run.frames[1]), "main");
    EXPECT_EQ(run.frames[2].row(2).substr(0, 18), "   30 DEFPROC main");
    EXPECT_EQ(run.frames[3].row(2).substr(0, 15), "   10 PROC main");
    const std::string notice = "PROC none: no DEFPROC none, not followed";
    EXPECT_EQ(run.frames.back().row(2).substr(0, 15), "   10 PROC main");
    EXPECT_EQ(run.frames.back().row(25).substr(0, notice.size()), notice);
    EXPECT_NE(run.frames[0].row(1).find("[Next]"), std::string::npos) << run.frames[0].row(1);
}

}  // namespace
