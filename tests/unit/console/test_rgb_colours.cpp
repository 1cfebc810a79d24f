// A cell's own colours on the way to a terminal: which COLORTERM values
// mean 24-bit colour, the nearest colour of the 256-colour cube, and the
// bytes of a 24-bit cell.
#include <gtest/gtest.h>

#include "console/rgb_colours.h"

using conio::Cell;

TEST(RgbColours, OnlyTruecolorAnd24bitMeanTwentyFourBitColour) {
    EXPECT_TRUE(conio::takesTrueColour("truecolor"));
    EXPECT_TRUE(conio::takesTrueColour("24bit"));
    for (const char* other : {"", "yes", "256", "TRUECOLOR", "truecolour"}) EXPECT_FALSE(conio::takesTrueColour(other)) << other;
    EXPECT_FALSE(conio::takesTrueColour(nullptr));
}

TEST(RgbColours, TheCubeIndexIsTheNearestLevelOfEachPrimary) {
    struct Case {
        u32 rgb;
        int index;
    };
    for (const Case c : {Case{0x000000, 16}, Case{0xFFFFFF, 231}, Case{0xD7D7D7, 188}, Case{0x0000D7, 20},
                         Case{0xD70000, 160}, Case{0x00FF00, 46}, Case{0x2F2F2F, 16}, Case{0x313131, 59},
                         Case{0x5F87AF, 16 + 36 * 1 + 6 * 2 + 3}})
        EXPECT_EQ(conio::cubeIndex(c.rgb), c.index) << std::hex << c.rgb;
}

TEST(RgbColours, ATwentyFourBitCellIsPlacedColouredAndWrittenAsUtf8) {
    Cell cell;
    cell.ch = 0xDF;  // the upper half block
    cell.fgRgb = 0xD70000;
    cell.bgRgb = 0x00FFFF;
    EXPECT_EQ(conio::trueColourCell(4, 1, cell), "\033[2;5H\033[38;2;215;0;0;48;2;0;255;255m\xE2\x96\x80");
    cell.glyph = U'\u259A';
    const std::string bytes = conio::trueColourCell(0, 0, cell);
    EXPECT_EQ(bytes.substr(bytes.find('m') + 1), "\xE2\x96\x9A");
}
