// The SCREEN$ model: where each pixel's bit and attribute stand, the
// colours INK, PAPER, BRIGHT and FLASH give, screens cut short, and the
// names of other modes' screens.
#include <gtest/gtest.h>

#include <vector>

#include "picture/picture_entry.h"
#include "picture/screen_picture.h"
#include "picture/spectrum_palette.h"

using namespace picture;

namespace {

ScreenPicture blank(u8 attribute) {
    ScreenPicture p;
    std::fill(p.bytes.begin() + kBitmapSize, p.bytes.end(), attribute);
    return p;
}

}  // namespace

TEST(ScreenPicture, EachPixelRowLivesWhereTheDisplayFileInterleavesIt) {
    // (y, byte offset of the row's first byte): third, character row, line.
    struct Case {
        int y;
        std::size_t at;
    };
    for (const Case c : {Case{0, 0}, Case{1, 256}, Case{7, 1792}, Case{8, 32}, Case{63, 2016}, Case{64, 2048},
                         Case{100, 2048 + 4 * 256 + 4 * 32}, Case{191, 4096 + 7 * 256 + 7 * 32}}) {
        ScreenPicture p = blank(0x38);
        p.bytes[c.at] = 0x80;       // leftmost pixel of the row
        p.bytes[c.at + 31] = 0x01;  // rightmost
        for (int y = 0; y < kHeight; ++y) {
            EXPECT_EQ(p.ink(0, y), y == c.y) << "y " << y << " set at " << c.at;
            EXPECT_EQ(p.ink(255, y), y == c.y) << "y " << y;
            EXPECT_FALSE(p.ink(1, y));
        }
    }
}

TEST(ScreenPicture, InkPaperBrightAndFlashGiveTheColours) {
    struct Case {
        u8 attribute;
        bool ink;
        int first, second;  // colour index in FLASH's two phases
    };
    for (const Case c : {Case{0x38, true, 0, 0}, Case{0x38, false, 7, 7}, Case{0x4A, true, 10, 10},
                         Case{0x4A, false, 9, 9}, Case{0x8A, true, 2, 1}, Case{0x8A, false, 1, 2},
                         Case{0xC7, false, 8, 15}, Case{0x7F, true, 15, 15}}) {
        ScreenPicture p = blank(c.attribute);
        if (c.ink) p.bytes[0] = 0xFF;
        EXPECT_EQ(p.colour(3, 0), c.first) << int(c.attribute);
        EXPECT_EQ(p.colour(3, 0, true), c.second) << int(c.attribute);
        EXPECT_EQ(p.flashes(), (c.attribute & 0x80) != 0);
    }
}

TEST(ScreenPicture, TheAttributeOfEachCellColoursItsEightByEightPixels) {
    ScreenPicture p = blank(0x38);
    p.bytes[kBitmapSize + 5 * 32 + 9] = 0x11;  // column 9, row 5: PAPER 2, INK 1
    EXPECT_EQ(p.colour(9 * 8, 5 * 8), 2);
    EXPECT_EQ(p.colour(9 * 8 + 7, 5 * 8 + 7), 2);
    EXPECT_EQ(p.colour(9 * 8 + 8, 5 * 8), 7);
    EXPECT_EQ(p.colour(9 * 8, 5 * 8 - 1), 7);
}

TEST(ScreenPicture, SizesFromTheBitmapAloneToTheWholeScreenAreSCREENs) {
    for (std::size_t size : {6144u, 6192u, 6911u, 6912u}) {
        const std::vector<u8> bytes(size, 0x47);
        const auto p = screenPictureOf(bytes);
        ASSERT_TRUE(p) << size;
        EXPECT_EQ(p->attributesGiven, size - 6144);
        // What the file lacks is PAPER 7, INK 0.
        EXPECT_EQ(p->attribute(31, 23), size == 6912 ? 0x47 : kDefaultAttribute) << size;
        EXPECT_EQ(p->attribute(0, 0), size > 6144 ? 0x47 : kDefaultAttribute) << size;
    }
    for (std::size_t size : {0u, 6143u, 6913u, 6976u, 12288u}) EXPECT_FALSE(screenPictureOf(std::vector<u8>(size))) << size;
}

TEST(ScreenPicture, OtherModesScreensAreNamedBySize) {
    EXPECT_EQ(otherScreenMode(12288), "a Timex hi-colour or LoRes screen");
    EXPECT_EQ(otherScreenMode(12289), "a Timex hi-res screen");
    EXPECT_EQ(otherScreenMode(49152), "a Layer 2 picture");
    EXPECT_EQ(otherScreenMode(6976), "a ULAplus screen");
    EXPECT_FALSE(otherScreenMode(6912));
}

TEST(ScreenPicture, PictureEntriesAreScreenSizedFilesOfCode) {
    struct Case {
        unsigned size;
        std::optional<u16> start;
        bool picture;
    };
    for (const Case c : {Case{6912, 32768, true}, Case{6912, std::nullopt, true}, Case{6144, 16384, true},
                         Case{6144, 32768, false}, Case{12288, 16384, true}, Case{12288, 32768, false},
                         Case{100, 16384, false}}) {
        CatalogueEntry e;
        e.type = 'C';
        e.totalSize = c.size;
        e.codeStart = c.start;
        e.code.assign(c.size, 0);
        EXPECT_EQ(isPictureEntry(e), c.picture) << c.size;
        e.code.clear();  // no data: nothing to show
        EXPECT_FALSE(isPictureEntry(e));
    }
}

TEST(SpectrumPalette, NormalColoursAreDimmerThanBrightOnesAndBlackStaysBlack) {
    EXPECT_EQ(spectrumRgb(0), (Rgb{0, 0, 0}));
    EXPECT_EQ(spectrumRgb(8), (Rgb{0, 0, 0}));
    EXPECT_EQ(spectrumRgb(1), (Rgb{0, 0, 0xD7}));
    EXPECT_EQ(spectrumRgb(2), (Rgb{0xD7, 0, 0}));
    EXPECT_EQ(spectrumRgb(4), (Rgb{0, 0xD7, 0}));
    EXPECT_EQ(spectrumRgb(14), (Rgb{0xFF, 0xFF, 0}));
    EXPECT_EQ(spectrumRgb(15), (Rgb{0xFF, 0xFF, 0xFF}));
    // Console colours: DOS order (blue 1, green 2, red 4), bright + 8.
    const u8 console[16] = {0, 1, 4, 5, 2, 3, 6, 7, 0, 9, 12, 13, 10, 11, 14, 15};
    for (int i = 0; i < 16; ++i) EXPECT_EQ(consoleColour(i), console[i]) << i;
}
