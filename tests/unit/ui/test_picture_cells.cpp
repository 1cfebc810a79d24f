// The picture in cells: at full size each cell holds its two pixels'
// colours; scaled down, each half cell takes a colour of the pixels it
// covers (the commonest), never a blend, and the picture keeps its shape.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "picture/spectrum_palette.h"
#include "ui/picture_cells.h"

namespace {

u32 rgbOf(int index) {
    const picture::Rgb c = picture::spectrumRgb(index);
    return (u32{c.r} << 16) | (u32{c.g} << 8) | c.b;
}

// A picture of 8x8 blocks in colours cycling through all 16, with a
// one-pixel line of colour 2 every 16 rows (a minority in any scaled cell).
std::vector<u8> blocks() {
    std::vector<u8> p(256 * 192);
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) p[y * 256 + x] = y % 16 == 15 ? 2 : static_cast<u8>((x / 8 + y / 8 * 3) % 16);
    return p;
}

}  // namespace

TEST(PictureCells, AtFullSizeEachCellHoldsItsUpperAndLowerPixel) {
    const std::vector<u8> p = blocks();
    const ui::PictureCells cells = ui::fullSizeCells({p, 256, 192}, 10, 20, 80, 23);
    ASSERT_EQ(cells.columns, 80);
    ASSERT_EQ(cells.rows, 23);
    for (int r = 0; r < cells.rows; ++r)
        for (int c = 0; c < cells.columns; ++c) {
            const conio::Cell& cell = cells.cells[r * 80 + c];
            const int x = 10 + c, y = 2 * (20 + r);
            EXPECT_EQ(cell.ch, 0xDF);
            EXPECT_EQ(cell.fgRgb, rgbOf(p[y * 256 + x]));
            EXPECT_EQ(cell.bgRgb, rgbOf(p[(y + 1) * 256 + x]));
            EXPECT_EQ(cell.attr, (picture::consoleColour(p[(y + 1) * 256 + x]) << 4) | picture::consoleColour(p[y * 256 + x]));
        }
    // Near the edge only what is left of the picture.
    const ui::PictureCells corner = ui::fullSizeCells({p, 256, 192}, 250, 90, 80, 23);
    EXPECT_EQ(corner.columns, 6);
    EXPECT_EQ(corner.rows, 6);
}

TEST(PictureCells, ScaledDownEachHalfCellKeepsAColourOfThePixelsItCovers) {
    const std::vector<u8> p = blocks();
    struct Size {
        int columns, rows;
    };
    for (const Size s : {Size{80, 23}, Size{100, 40}, Size{40, 60}, Size{132, 43}}) {
        const ui::PictureCells cells = ui::fittedCells({p, 256, 192}, s.columns, s.rows);
        ASSERT_LE(cells.columns, s.columns);
        ASSERT_LE(cells.rows, s.rows);
        // Square pixels: the picture's 4:3 kept to within a cell.
        EXPECT_NEAR(cells.columns * 3.0 / 4.0, cells.rows * 2.0, 3.0) << s.columns << "x" << s.rows;
        // One factor both ways: the larger need. A half cell's colour is
        // one of the pixels under it (a pixel of slack at its edges), not
        // a blend.
        const double f = std::max(256.0 / s.columns, 192.0 / (2.0 * s.rows));
        for (int r = 0; r < cells.rows; ++r)
            for (int c = 0; c < cells.columns; ++c)
                for (int half = 0; half < 2; ++half) {
                    const int y0 = static_cast<int>((2 * r + half) * f) - 1, y1 = static_cast<int>((2 * r + half + 1) * f) + 1;
                    const int x0 = static_cast<int>(c * f) - 1, x1 = static_cast<int>((c + 1) * f) + 1;
                    std::set<u32> covered;
                    for (int y = std::max(0, y0); y < std::min(y1, 192); ++y)
                        for (int x = std::max(0, x0); x < std::min(x1, 256); ++x) covered.insert(rgbOf(p[y * 256 + x]));
                    const conio::Cell& cell = cells.cells[r * cells.columns + c];
                    if ((2 * r + half) * f >= 192) {  // below the picture: black
                        EXPECT_EQ(cell.bgRgb, rgbOf(0));
                        continue;
                    }
                    EXPECT_TRUE(covered.count(half == 0 ? cell.fgRgb : cell.bgRgb))
                        << s.columns << "x" << s.rows << " cell " << c << "," << r << " half " << half;
                }
    }
}

TEST(PictureCells, TheCommonestColourWinsAHalfCell) {
    // 4x4 pixels in one cell's upper half: ten of colour 6, six of colour 3.
    std::vector<u8> p(16, 6);
    for (int i : {0, 3, 5, 9, 12, 15}) p[i] = 3;
    const ui::PictureCells cells = ui::fittedCells({p, 4, 4}, 1, 1);
    ASSERT_EQ(cells.cells.size(), 1u);
    EXPECT_EQ(cells.cells[0].fgRgb, rgbOf(6));
}

TEST(PictureCells, APictureThatFitsIsShownAtFullSize) {
    const std::vector<u8> p = blocks();
    EXPECT_TRUE(ui::fitsAtFullSize(256, 192, 256, 96));
    EXPECT_FALSE(ui::fitsAtFullSize(256, 192, 255, 96));
    EXPECT_FALSE(ui::fitsAtFullSize(256, 192, 256, 95));
    const ui::PictureCells cells = ui::fittedCells({p, 256, 192}, 300, 100);
    EXPECT_EQ(cells.columns, 256);
    EXPECT_EQ(cells.rows, 96);
    EXPECT_EQ(cells.cells, ui::fullSizeCells({p, 256, 192}, 0, 0, 256, 96).cells);
}
