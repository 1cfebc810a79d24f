// A SCREEN$: the Spectrum's display file as it stands in memory from 16384,
// 6,144 bytes of bitmap (the rows of each third of the screen interleaved:
// pixel row y is at third y/64, character row (y/8)%8, line y%8) and 768
// attribute bytes (FLASH, BRIGHT, PAPER, INK), 6,912 bytes in all. Also what
// other screen files are named by their size, so that none is drawn as a
// SCREEN$ it is not.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "types.h"

namespace picture {

inline constexpr int kWidth = 256;
inline constexpr int kHeight = 192;
inline constexpr std::size_t kBitmapSize = 6144;
inline constexpr std::size_t kAttributesSize = 768;
inline constexpr std::size_t kScreenSize = kBitmapSize + kAttributesSize;
inline constexpr u16 kScreenAddress = 16384;
// The attribute of a cell a file leaves out: PAPER 7, INK 0, as after CLS.
inline constexpr u8 kDefaultAttribute = 0x38;

struct ScreenPicture {
    std::array<u8, kScreenSize> bytes{};
    // Attribute bytes the file held (the rest are kDefaultAttribute).
    std::size_t attributesGiven = kAttributesSize;

    u8 attribute(int column, int row) const { return bytes[kBitmapSize + row * 32 + column]; }
    // Whether pixel (x, y) is INK.
    bool ink(int x, int y) const {
        const std::size_t at = ((y & 0xC0) << 5) | ((y & 0x07) << 8) | ((y & 0x38) << 2) | (x >> 3);
        return (bytes[at] >> (7 - (x & 7))) & 1;
    }
    // The colour index (spectrum_palette.h) of pixel (x, y); in FLASH's
    // second phase INK and PAPER of a flashing cell change places.
    int colour(int x, int y, bool secondPhase = false) const;
    // Whether any cell flashes.
    bool flashes() const;
};

// A picture that another mode of the Next, the Timex or ULAplus wrote: its
// name, and nothing drawn. Sizes: Timex hi-colour (and the Next's LoRes)
// 12,288, Timex hi-res 12,289, ULAplus 6,976 (a SCREEN$ and a 64-colour
// palette), Layer 2 49,152 (256x192), 49,664 (with its palette), 81,920
// (320x256 or 640x256).
std::optional<std::string> otherScreenMode(std::size_t size);

// The picture in `data`, a SCREEN$ of 6,912 bytes or one cut short that
// still holds the whole bitmap (6,144 bytes and more: the attributes it
// lacks are kDefaultAttribute); nothing for other sizes.
std::optional<ScreenPicture> screenPictureOf(std::span<const u8> data);

// Whether a file of code of `size` bytes loaded at `start` (when known) is
// a SCREEN$: 6,912 bytes anywhere, or 6,144 to 6,911 at 16384.
bool looksLikeScreen(std::size_t size, std::optional<u16> start);

// The picture as colour indexes, row by row, kWidth x kHeight.
std::vector<u8> pixelsOf(const ScreenPicture& picture, bool secondPhase = false);

}  // namespace picture
