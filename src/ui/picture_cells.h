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

// The cell of two colour indexes (spectrum_palette.h).
conio::Cell pictureCell(int upper, int lower);

// The cells of colour indexes `pixels` (`width` x `height`) from cell
// (left, top) on, one pixel a half cell, at most `columns` x `rows` cells.
PictureCells fullSizeCells(const std::vector<u8>& pixels, int width, int height, int left, int top, int columns,
                           int rows);

// The whole picture in at most `columns` x `rows` cells: at full size
// where it fits, else scaled down by one factor across and down (pixels
// stay square), each half cell taking the colour that most of the pixels
// it covers have.
PictureCells fittedCells(const std::vector<u8>& pixels, int width, int height, int columns, int rows);

// Whether the picture fits at full size in `columns` x `rows` cells.
bool fitsAtFullSize(int width, int height, int columns, int rows);

}  // namespace ui
