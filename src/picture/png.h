// A picture as a PNG file: 4-bit indexed colour with the Spectrum palette,
// written here with zlib.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "picture/screen_picture.h"
#include "types.h"

namespace picture {

// Each Spectrum pixel as `scale` x `scale` pixels; with `border` (a colour
// index), the picture framed as the machine frames it, 32 pixels each side
// (at scale 1).
struct PngLook {
    int scale = 1;
    std::optional<int> border;
};

inline constexpr int kBorderPixels = 32;
inline constexpr int kMaxScale = 16;

// The PNG of colour indexes `pixels` (`width` x `height`, row by row).
std::string pngOf(const std::vector<u8>& pixels, int width, int height);

// The SCREEN$ as a PNG, FLASH in its first phase.
std::string screenPng(const ScreenPicture& picture, const PngLook& look = {});

}  // namespace picture
