// A picture in terminal cells: each cell an upper half block, its
// foreground the upper pixel's colour and its background the lower one's,
// so two pixel rows make one row of cells.
#pragma once

#include <vector>

#include "console/driver.h"
#include "types.h"

namespace ui {

// Cells `columns` wide and `rows` high, row by row.
struct PictureCells {
    int columns = 0, rows = 0;
    std::vector<conio::Cell> cells;
};

// A picture as colour indexes (spectrum_palette.h), `width` x `height`,
// row by row.
struct PixelGrid {
    const std::vector<u8>& colours;
    int width = 0, height = 0;

    u8 at(int x, int y) const { return colours[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x]; }
};

// The cell of two colour indexes (spectrum_palette.h).
conio::Cell pictureCell(int upper, int lower);

// The cells of `pixels` from cell (left, top) on, one pixel a half cell,
// at most `columns` x `rows` cells.
PictureCells fullSizeCells(const PixelGrid& pixels, int left, int top, int columns, int rows);

// The whole picture in at most `columns` x `rows` cells: at full size
// where it fits, else scaled down by one factor across and down (pixels
// stay square), each half cell taking the colour that most of the pixels
// it covers have.
PictureCells fittedCells(const PixelGrid& pixels, int columns, int rows);

// Whether the picture fits at full size in `columns` x `rows` cells.
bool fitsAtFullSize(int width, int height, int columns, int rows);

}  // namespace ui
