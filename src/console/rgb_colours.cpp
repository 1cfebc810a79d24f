#include "console/rgb_colours.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/cp437.h"

namespace conio {

namespace {

// The cube's levels of each primary.
constexpr int kLevels[6] = {0, 95, 135, 175, 215, 255};

int nearestLevel(int v) {
    int best = 0;
    for (int i = 1; i < 6; ++i)
        if (std::abs(kLevels[i] - v) < std::abs(kLevels[best] - v)) best = i;
    return best;
}

}  // namespace

bool takesTrueColour(const char* colorterm) {
    return colorterm != nullptr && (std::strcmp(colorterm, "truecolor") == 0 || std::strcmp(colorterm, "24bit") == 0);
}

int cubeIndex(u32 rgb) {
    const int r = nearestLevel(static_cast<int>((rgb >> 16) & 0xFF));
    const int g = nearestLevel(static_cast<int>((rgb >> 8) & 0xFF));
    const int b = nearestLevel(static_cast<int>(rgb & 0xFF));
    return 16 + 36 * r + 6 * g + b;
}

std::string trueColourCell(int x, int y, const Cell& cell) {
    char sgr[80];
    std::snprintf(sgr, sizeof sgr, "\033[%d;%dH\033[38;2;%u;%u;%u;48;2;%u;%u;%um", y + 1, x + 1,
                  (cell.fgRgb >> 16) & 0xFF, (cell.fgRgb >> 8) & 0xFF, cell.fgRgb & 0xFF, (cell.bgRgb >> 16) & 0xFF,
                  (cell.bgRgb >> 8) & 0xFF, cell.bgRgb & 0xFF);
    std::string out = sgr;
    cp437::appendUtf8(out, cell.glyph != 0 ? cell.glyph : cp437::toUnicode(cell.ch));
    return out;
}

}  // namespace conio
