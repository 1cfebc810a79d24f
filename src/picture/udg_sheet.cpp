#include "picture/udg_sheet.h"

namespace picture {

namespace {

constexpr u8 kInk = 0;
constexpr u8 kPaper = 7;

}  // namespace

std::vector<u8> udgSheet(std::span<const u8> udgs) {
    std::vector<u8> pixels(static_cast<std::size_t>(kUdgSheetWidth) * kUdgSheetHeight, kPaper);
    for (std::size_t i = 0; i < udgs.size() && i < static_cast<std::size_t>(kUdgBytes); ++i) {
        const int udg = static_cast<int>(i / 8), line = static_cast<int>(i % 8);
        const int left = kUdgGap + (udg % kUdgsPerRow) * (8 + kUdgGap);
        const int y = kUdgGap + (udg / kUdgsPerRow) * (8 + kUdgGap) + line;
        for (int bit = 0; bit < 8; ++bit)
            if ((udgs[i] >> (7 - bit)) & 1) pixels[static_cast<std::size_t>(y) * kUdgSheetWidth + left + bit] = kInk;
    }
    return pixels;
}

}  // namespace picture
