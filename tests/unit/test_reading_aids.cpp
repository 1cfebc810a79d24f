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

}  // namespace
