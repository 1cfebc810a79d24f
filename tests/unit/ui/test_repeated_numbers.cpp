// Programs whose line numbers repeat, as protected loaders number theirs:
// every switch, resize and re-layout keeps the same line on top (by its
// place, not its number), and go-to, find and jumps say which of the lines
// with one number they reached. Also: Esc right after a notice only puts
// the notice away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/driver.h"
#include "ui/same_number.h"
#include "viewer_harness.h"

using namespace harness;
using namespace conio;

namespace {

constexpr u8 kGoTo = 236, kRem = 234;

std::vector<u8> concat(std::initializer_list<std::vector<u8>> parts) {
    std::vector<u8> out;
    for (const std::vector<u8>& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Three lines numbered 0, a 5, two numbered 10 (one with a REM, one with a
// hidden number), a GO TO 0, then more than a page of filler.
std::vector<u8> repeatedProgram() {
    std::vector<u8> program = concat({printLine(0, "\"zero one\""), printLine(0, "\"zero two\""),
                                      printLine(0, "\"zero three\""), printLine(5, "\"five\""),
                                      basicLine(10, {kRem, 'r', 'e', 'm', 0x0D}),
                                      basicLine(10, {0xF5, '1', 0x0E, 0, 0, 7, 0, 0, 0x0D}),
                                      basicLine(20, {kGoTo, '0', 0x0E, 0, 0, 0, 0, 0, 0x0D})});
    for (unsigned n = 30; n <= 400; n += 10) program = concat({program, printLine(n, "\"filler\"")});
    return program;
}

std::vector<int> typed(const std::string& s) { return {s.begin(), s.end()}; }

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The second of the three: a look-up by number finds the last (or the
// first) of them, never this one.
const std::vector<int> kSecondZeroOnTop = {kDown};

struct KeepCase {
    const char* what;
    std::vector<int> keys;  // after the second line 0 is on top
};

class KeepsTheLine : public ::testing::TestWithParam<KeepCase> {};

TEST_P(KeepsTheLine, OnTop) {
    const KeepCase& c = GetParam();
    const ViewerRun run = runViewer(hobetaFile(repeatedProgram()), kSecondZeroOnTop + c.keys + std::vector<int>{kF10});
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.frames.size(), kSecondZeroOnTop.size() + c.keys.size() + 2);
    for (std::size_t k = kSecondZeroOnTop.size(); k <= kSecondZeroOnTop.size() + c.keys.size(); ++k)
        EXPECT_NE(run.frames[k].row(2).find("    0 PRINT \"zero two\""), std::string::npos)
            << "after " << k << " keys: " << run.frames[k].row(2);
}

INSTANTIATE_TEST_SUITE_P(
    Switches, KeepsTheLine,
    ::testing::Values(KeepCase{"control_codes", {kF3, kF3}}, KeepCase{"hidden_numbers", {kF4, kF4}},
                      KeepCase{"comments", {kF8, kF8}}, KeepCase{"addresses", {'m', 'm'}},
                      KeepCase{"audit", {'a', 'a'}}, KeepCase{"variables", {'v', 'v'}},
                      KeepCase{"spectrum_chars", {'u', 'u'}}, KeepCase{"all_at_once", {kF3, kF4, kF8, 'm', 'a'}}),
    [](const auto& info) { return std::string(info.param.what); });

// With a variable on top, a switch or a new width keeps that variable there.
TEST(KeepsTheLine, AmongTheVariables) {
    std::vector<u8> vars;
    for (u8 name = 'a'; name <= 'z'; ++name) vars.insert(vars.end(), {name, 0, 0, name, 0, 0});
    vars.push_back(0x80);
    const std::vector<u8> file = hobetaWithVariables(numberedProgram(3), vars);
    // 3 program lines, the heading, 26 variables: End puts "d = 100" on top.
    std::vector<Event> events;
    for (int key : std::vector<int>{'v', kEnd, kF3, kF4}) events.push_back(Event::ofKey(key));
    events.push_back(Event::ofResize(100, 25));
    events.push_back(Event::ofKey(kF10));
    const ViewerRun run = runViewerEvents(file, events);
    ASSERT_EQ(run.status, 0);
    for (std::size_t k = 2; k < run.frames.size() - 1; ++k)
        EXPECT_EQ(run.frames[k].row(2).substr(0, 7), "d = 100") << k << ": " << run.frames[k].row(2);
}

TEST(RepeatedNumbers, AResizeKeepsTheLineOnTop) {
    std::vector<Event> events;
    for (int key : kSecondZeroOnTop) events.push_back(Event::ofKey(key));
    events.push_back(Event::ofResize(132, 30));
    events.push_back(Event::ofResize(80, 25));
    events.push_back(Event::ofKey(kF10));
    const ViewerRun run = runViewerEvents(hobetaFile(repeatedProgram()), events);
    ASSERT_EQ(run.status, 0);
    for (std::size_t k = 2; k < run.frames.size() - 1; ++k)
        EXPECT_NE(run.frames[k].row(2).find("    0 PRINT \"zero two\""), std::string::npos) << k;
}

// Go-to with a repeated number: the first such line, the notice says so,
// and the same number again steps on to the next, round to the first.
TEST(RepeatedNumbers, GoToStepsThroughTheLinesWithTheNumber) {
    const std::vector<int> goToZero = std::vector<int>{kF5} + typed("0") + std::vector<int>{kEnter};
    const ViewerRun run =
        runViewer(hobetaFile(repeatedProgram()), goToZero + goToZero + goToZero + goToZero + std::vector<int>{kF10});
    ASSERT_EQ(run.status, 0);
    struct Expected {
        const char* top;
        const char* notice;
    };
    const Expected expected[] = {
        {"    0 PRINT \"zero one\"", "At line 0 (1st of 3); F5 0 again: the next"},
        {"    0 PRINT \"zero two\"", "At line 0 (2nd of 3); F5 0 again: the next"},
        {"    0 PRINT \"zero three\"", "At line 0 (3rd of 3); F5 0 again: the next"},
        {"    0 PRINT \"zero one\"", "At line 0 (1st of 3); F5 0 again: the next"},
    };
    for (std::size_t i = 0; i < 4; ++i) {
        const Frame& f = run.frames[3 * (i + 1)];  // before the next F5
        EXPECT_NE(f.row(2).find(expected[i].top), std::string::npos) << i << ": " << f.row(2);
        EXPECT_EQ(f.row(25).substr(0, std::string(expected[i].notice).size()), expected[i].notice) << i;
    }
}

TEST(RepeatedNumbers, GoToFromElsewhereStartsAtTheFirstAgain) {
    const std::vector<int> goToZero = std::vector<int>{kF5} + typed("0") + std::vector<int>{kEnter};
    const ViewerRun run =
        runViewer(hobetaFile(repeatedProgram()), goToZero + std::vector<int>{kDown} + goToZero + std::vector<int>{kF10});
    ASSERT_EQ(run.status, 0);
    EXPECT_NE(run.frames[7].row(2).find("zero one"), std::string::npos) << run.frames[7].row(2);
}

TEST(RepeatedNumbers, GoToAMissingNumberTakesTheFirstOfTheNextNumberUp) {
    const ViewerRun run = runViewer(hobetaFile(repeatedProgram()),
                                    std::vector<int>{kF5} + typed("7") + std::vector<int>{kEnter, kF10});
    ASSERT_EQ(run.status, 0);
    const Frame& f = run.frames[3];
    EXPECT_NE(f.row(2).find("   10 REM "), std::string::npos) << f.row(2) << "\n" << f.row(25);
    EXPECT_EQ(f.row(25).substr(0, 20), "At line 10 (1st of 2");
}

TEST(RepeatedNumbers, GoToAUniqueNumberSaysNothing) {
    const ViewerRun run = runViewer(hobetaFile(repeatedProgram()),
                                    std::vector<int>{kF5} + typed("30") + std::vector<int>{kEnter, kF10});
    ASSERT_EQ(run.status, 0);
    EXPECT_NE(run.frames[4].row(2).find("   30 PRINT"), std::string::npos);
    EXPECT_NE(run.frames[4].row(25).find("Help"), std::string::npos) << run.frames[4].row(25);
}

TEST(RepeatedNumbers, FindSaysWhichLineTheMatchIsIn) {
    const ViewerRun run = runViewer(hobetaFile(repeatedProgram()),
                                    std::vector<int>{'/'} + typed("zero two") + std::vector<int>{kEnter, kF10});
    ASSERT_EQ(run.status, 0);
    const Frame& f = run.frames[run.frames.size() - 2];  // before F10
    EXPECT_EQ(f.row(25).substr(0, 27), "Found in line 0 (2nd of 3) ");
}

TEST(RepeatedNumbers, FollowingAJumpSaysWhichLineItReached) {
    // Line 20 GO TO 0 is the 7th line: Down six times, Tab, Enter.
    const std::vector<int> keys = {kDown, kDown, kDown, kDown, kDown, kDown, kTab, kEnter, kF10};
    const ViewerRun run = runViewer(hobetaFile(repeatedProgram()), keys);
    ASSERT_EQ(run.status, 0);
    const Frame& f = run.frames[8];
    EXPECT_NE(f.row(2).find("zero one"), std::string::npos) << f.row(2);
    EXPECT_EQ(f.row(25).substr(0, 21), "At line 0 (1st of 3) ");
}

// Esc right after a notice puts the notice away and nothing else; the next
// Esc leaves as always.
TEST(Notices, EscAfterANoticeOnlyDismissesIt) {
    for (const std::vector<int>& makesNotice :
         {std::vector<int>{'D'}, std::vector<int>{kEnter}, std::vector<int>{kBackspace}}) {
        const ViewerRun run = runViewer(hobetaFile(repeatedProgram()), makesNotice + std::vector<int>{kEsc, kEsc});
        ASSERT_EQ(run.status, 0);
        // A frame before each key, then the blank screen after the quit:
        // the first Esc did not end the run.
        ASSERT_EQ(run.frames.size(), makesNotice.size() + 3) << makesNotice[0];
        SCOPED_TRACE(makesNotice[0]);
        const Frame& noticed = run.frames[makesNotice.size()];
        const Frame& after = run.frames[makesNotice.size() + 1];
        EXPECT_EQ(noticed.row(25).find("Help"), std::string::npos) << noticed.row(25);
        EXPECT_EQ(after.row(25).substr(0, 8), "1Help   ") << after.row(25);
        EXPECT_EQ(after.row(2), noticed.row(2));
    }
}

TEST(Notices, OtherKeysAfterANoticeStillAct) {
    const ViewerRun run = runViewer(hobetaFile(repeatedProgram()), {'D', kDown, kF10});
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.frames.size(), 4u);
    EXPECT_NE(run.frames[2].row(2).find("zero two"), std::string::npos) << run.frames[2].row(2);
}

TEST(SameNumber, OrdinalsAndTheLineReached) {
    const std::pair<std::size_t, const char*> ordinals[] = {{1, "1st"},  {2, "2nd"},   {3, "3rd"},   {4, "4th"},
                                                            {11, "11th"}, {12, "12th"}, {13, "13th"}, {21, "21st"},
                                                            {22, "22nd"}, {101, "101st"}, {111, "111th"}};
    for (const auto& [n, text] : ordinals) EXPECT_EQ(ui::ordinal(n), text);

    // Numbers as loaders leave them: going down, and repeating.
    ui::ProgramLines lines;
    for (u16 n : {30, 0, 0, 20, 0, 40}) lines.push_back({n, 0, 0});
    EXPECT_EQ(ui::goToPlace(lines, 0), 1u);
    EXPECT_EQ(ui::goToPlace(lines, 0, 1), 2u);
    EXPECT_EQ(ui::goToPlace(lines, 0, 2), 4u);
    EXPECT_EQ(ui::goToPlace(lines, 0, 4), 1u);
    EXPECT_EQ(ui::goToPlace(lines, 0, 3), 1u);  // not a line 0: from the first
    EXPECT_EQ(ui::goToPlace(lines, 1), 3u);     // the least number above: 20
    EXPECT_EQ(ui::goToPlace(lines, 35), 5u);
    EXPECT_EQ(ui::goToPlace(lines, 41), std::nullopt);
    EXPECT_EQ(ui::whichOfSame(lines, 4), "line 0 (3rd of 3)");
    EXPECT_EQ(ui::whichOfSame(lines, 3), "");
    EXPECT_EQ(ui::whichOfSame(lines, 9), "");
}

}  // namespace
