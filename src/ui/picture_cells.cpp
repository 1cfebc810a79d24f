#include "ui/picture_cells.h"

#include <algorithm>
#include <array>

#include "picture/spectrum_palette.h"

namespace ui {

namespace {

constexpr u8 kUpperHalfBlock = 0xDF;  // in code page 437
constexpr int kBlack = 0;

u32 packed(int index) {
    const picture::Rgb c = picture::spectrumRgb(index);
    return (u32{c.r} << 16) | (u32{c.g} << 8) | c.b;
}

// The colour most pixels of [x0, x1) x [y0, y1) have; ties go to the lower
// index.
int commonest(const PixelGrid& pixels, int x0, int x1, int y0, int y1) {
    std::array<int, picture::kColours> count{};
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) ++count[pixels.at(x, y) & 15];
    return static_cast<int>(std::max_element(count.begin(), count.end()) - count.begin());
}

}  // namespace

conio::Cell pictureCell(int upper, int lower) {
    conio::Cell c;
    c.ch = kUpperHalfBlock;
    c.attr = static_cast<u8>((picture::consoleColour(lower) << 4) | picture::consoleColour(upper));
    c.fgRgb = packed(upper);
    c.bgRgb = packed(lower);
    return c;
}

bool fitsAtFullSize(int width, int height, int columns, int rows) {
    return width <= columns && (height + 1) / 2 <= rows;
}

PictureCells fullSizeCells(const PixelGrid& pixels, int left, int top, int columns, int rows) {
    const int width = pixels.width, height = pixels.height;
    PictureCells out;
    out.columns = std::clamp(width - left, 0, columns);
    out.rows = std::clamp((height + 1) / 2 - top, 0, rows);
    out.cells.reserve(static_cast<std::size_t>(out.columns) * out.rows);
    const auto at = [&](int x, int y) { return y < height ? pixels.at(x, y) : kBlack; };
    for (int r = 0; r < out.rows; ++r)
        for (int c = 0; c < out.columns; ++c) {
            const int x = left + c, y = 2 * (top + r);
            out.cells.push_back(pictureCell(at(x, y), at(x, y + 1)));
        }
    return out;
}

PictureCells fittedCells(const PixelGrid& pixels, int columns, int rows) {
    const int width = pixels.width, height = pixels.height;
    if (fitsAtFullSize(width, height, columns, rows)) return fullSizeCells(pixels, 0, 0, columns, rows);
    // Pixels of the picture per pixel shown, as a fraction num/den: the
    // larger of the two directions' needs.
    const long num = std::max(static_cast<long>(width) * 2 * rows, static_cast<long>(height) * columns);
    const long den = static_cast<long>(columns) * 2 * rows;
    const auto from = [&](long i, int limit) { return static_cast<int>(std::min<long>(limit, i * num / den)); };
    const int shownWide = static_cast<int>(std::min<long>(columns, (static_cast<long>(width) * den + num - 1) / num));
    const int shownHigh = static_cast<int>(std::min<long>(2L * rows, (static_cast<long>(height) * den + num - 1) / num));
    const auto colourAt = [&](int i, int j) {
        if (j >= shownHigh) return kBlack;
        const int x0 = from(i, width), x1 = std::max(x0 + 1, from(i + 1, width));
        const int y0 = from(j, height), y1 = std::max(y0 + 1, from(j + 1, height));
        return commonest(pixels, x0, std::min(x1, width), y0, std::min(y1, height));
    };
    PictureCells out;
    out.columns = shownWide;
    out.rows = (shownHigh + 1) / 2;
    out.cells.reserve(static_cast<std::size_t>(out.columns) * out.rows);
    for (int r = 0; r < out.rows; ++r)
        for (int c = 0; c < out.columns; ++c) out.cells.push_back(pictureCell(colourAt(c, 2 * r), colourAt(c, 2 * r + 1)));
    return out;
}

}  // namespace ui
