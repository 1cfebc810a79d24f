// The reading aids on the scripted terminal: each is off until its key is
// pressed, and the screen the viewer always had stays as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "console/driver.h"
#include "viewer_harness.h"

using namespace harness;
using namespace conio;

namespace {

// PRINT "`" and the copyright sign, the sixteen block graphics, then the
// user-defined graphics A, B and U.
std::vector<u8> spectrumCharsProgram() {
    std::vector<u8> body = {0xF5, '"', 0x60, 0x7F};
    for (u8 c = 0x80; c <= 0x8F; ++c) body.push_back(c);
    body.insert(body.end(), {0x90, 0x91, 0xA4, '"', 0x0D});
    return basicLine(10, body);
}

TEST(SpectrumChars, DrawnAsTheSpectrumDrawsThemWhileSwitchedOn) {
    ViewerRun run = runViewer(hobetaFile(spectrumCharsProgram()), {'u', 'u', kEsc});
    ASSERT_EQ(run.frames.size(), 4u);
    const Frame& off = run.frames[0];
    const Frame& on = run.frames[1];
    // Off: by code, as always.
    EXPECT_EQ(off.row(2).substr(0, 40), "   10 PRINT \"`\x7F[128][129][130][131][132]");
    // On: pound, copyright, the blocks, then A B U in the colour of codes.
    EXPECT_EQ(on.at(14, 2).ch, 0x9C);
    EXPECT_EQ(on.at(15, 2).glyph, U'\u00A9');
    const char32_t blocks[16] = {0,        U'\u259D', U'\u2598', 0,        U'\u2597', 0,        U'\u259A', U'\u259C',
                                 U'\u2596', U'\u259E', 0,        U'\u259B', 0,        U'\u259F', U'\u2599', 0};
    const u8 codePage[16] = {' ', 0, 0, 0xDF, 0, 0xDE, 0, 0, 0, 0, 0xDD, 0, 0xDC, 0, 0, 0xDB};
    for (int b = 0; b < 16; ++b) {
        const Cell cell = on.at(16 + b, 2);
        if (blocks[b] != 0) EXPECT_EQ(cell.glyph, blocks[b]) << "block " << b;
        else EXPECT_EQ(cell.ch, codePage[b]) << "block " << b;
        EXPECT_EQ(cell.attr, kTestConfig[3]) << "block " << b;
    }
    EXPECT_EQ(on.row(2).substr(31, 4), "ABU\"");
    for (int x = 32; x <= 34; ++x) EXPECT_EQ(on.at(x, 2).attr, kTestConfig[5]) << x;
    // Off again: as before.
    EXPECT_TRUE(run.frames[2].cells == off.cells);
}

TEST(SpectrumChars, SavedListingKeepsTheCodes) {
    const std::string out = (std::filesystem::path(testing::TempDir()) / "chars.txt").string();
    std::vector<int> keys = {'u', kF2};
    for (char c : out) keys.push_back(static_cast<unsigned char>(c));
    keys.insert(keys.end(), {kEnter, kEsc});
    ViewerRun run = runViewer(hobetaFile(spectrumCharsProgram()), keys);
    ASSERT_EQ(run.status, 0);
    std::ifstream in(out, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_EQ(text.substr(0, 22), "   10 PRINT \"`\x7F[128][1");
}

TEST(SpectrumChars, PrintedAsUnicodeWithTheCharsetOption) {
    const std::string file = writeTemp("chars.hobeta", hobetaFile(spectrumCharsProgram()));
    ViewerRun run = runWithArgs({testConfigPath(), "-p", "--charset=spectrum", file}, {}, 80, 25,
                                Process{.outIsTerminal = false});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "   10 PRINT \"\u00A3\u00A9 \u259D\u2598\u2580\u2597\u2590\u259A\u259C\u2596\u259E\u258C"
                       "\u259B\u2584\u259F\u2599\u2588ABU\"\n");
}

// ---------------------------------------------------------------- find

std::vector<int> typed(const std::string& text, std::vector<int> more = {}) {
    std::vector<int> keys(text.begin(), text.end());
    keys.insert(keys.end(), more.begin(), more.end());
    return keys;
}

std::vector<int> operator+(std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// Forty numbered lines, then line 500 whose string wraps at 80 columns
// with "NeEdLe" across the wrap, then forty more.
std::vector<u8> findProgram() {
    std::vector<u8> program = numberedProgram(40);
    const auto wrapped = printLine(500, "\"" + std::string(63, 'x') + "NeEdLe\"");
    program.insert(program.end(), wrapped.begin(), wrapped.end());
    const auto more = numberedProgram(40);
    program.insert(program.end(), more.begin(), more.end());
    return program;
}

bool swapped(const Frame& f, int x, int y) {
    const u8 a = f.at(x, y).attr;
    return a == static_cast<u8>((kTestConfig[3] << 4) | (kTestConfig[3] >> 4));
}

TEST(Find, AcrossTheWrapCaseInsensitiveAndHighlighted) {
    ViewerRun run = runViewer(hobetaFile(findProgram()), std::vector<int>{'/'} + typed("needle", {kEnter, kEsc}));
    ASSERT_EQ(run.status, 0);
    const Frame& f = run.frames[run.frames.size() - 2];
    // Line 500 brought to the top: "  500 PRINT "" is 13 columns, 63 x's
    // reach column 76, "NeE" fills columns 77 to 79, "dLe" wraps.
    EXPECT_NE(f.row(2).find("  500 PRINT \"xxx"), std::string::npos);
    EXPECT_EQ(f.row(2).substr(76, 3), "NeE");
    EXPECT_EQ(f.row(3).substr(0, 10), "      dLe\"");
    for (int x = 77; x <= 79; ++x) EXPECT_TRUE(swapped(f, x, 2)) << x;
    for (int x = 7; x <= 9; ++x) EXPECT_TRUE(swapped(f, x, 3)) << x;
    EXPECT_FALSE(swapped(f, 76, 2));
    EXPECT_FALSE(swapped(f, 10, 3));
}

TEST(Find, WrapsRoundAndSaysSoThenTheKeyBarComesBack) {
    ViewerRun run = runViewer(hobetaFile(findProgram()),
                              std::vector<int>{kEnd, '/'} + typed("\"line 3\"", {kEnter, kDown, kEsc}));
    ASSERT_EQ(run.status, 0);
    const Frame& found = run.frames[run.frames.size() - 3];
    EXPECT_NE(found.row(2).find("\"line 3\""), std::string::npos);
    EXPECT_NE(found.row(25).find("past the end"), std::string::npos);
    EXPECT_NE(run.frames[run.frames.size() - 2].row(25).find("10Quit"), std::string::npos);
}

TEST(Find, NoMatchSaysSoWithoutMoving) {
    const std::vector<int> keys = std::vector<int>{kDown, '/'} + typed("zzz", {kEnter, kEsc});
    ViewerRun run = runViewer(hobetaFile(findProgram()), keys);
    const Frame& before = run.frames[1];
    const Frame& after = run.frames[keys.size() - 1];  // before the Esc
    for (int y = 2; y <= 24; ++y) EXPECT_EQ(after.row(y), before.row(y)) << y;
    EXPECT_EQ(after.row(25).substr(0, 14), "Not found: zzz");
}

TEST(Find, NextAndPreviousInBothDirections) {
    // "line 1 stands in lines 1 and 10..19 of both halves. From the top:
    // forward to "line 1", n to "line 10", N back to "line 1" (all on the
    // first page), then a new search backward from the top wraps round to
    // the last one, "line 19" of the second half, line 200.
    const auto keys = std::vector<int>{'/'} + typed("\"line 1", {kEnter, 'n', 'N', '?'}) + typed("\"line 1", {kEnter, kEsc});
    ViewerRun run = runViewer(hobetaFile(findProgram()), keys);
    ASSERT_EQ(run.status, 0);
    const auto top = [&](std::size_t fromEnd) { return run.frames[run.frames.size() - fromEnd].row(2); };
    EXPECT_NE(top(2).find("  200 PRINT \"line 19\""), std::string::npos) << top(2);
}

}  // namespace
