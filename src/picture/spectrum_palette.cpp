#include "picture/spectrum_palette.h"

namespace picture {

namespace {

constexpr u8 kNormal = 0xD7;
constexpr u8 kBright = 0xFF;

}  // namespace

Rgb spectrumRgb(int index) {
    const int colour = index & 7;
    const u8 level = index & 8 ? kBright : kNormal;
    // The colour's bits: 1 blue, 2 red, 4 green.
    return Rgb{static_cast<u8>(colour & 2 ? level : 0), static_cast<u8>(colour & 4 ? level : 0),
               static_cast<u8>(colour & 1 ? level : 0)};
}

u8 consoleColour(int index) {
    // Spectrum GRB bits to DOS RGB bits: blue stays bit 0, red goes to
    // bit 2, green to bit 1.
    const int c = index & 7;
    const int dos = (c & 1) | (c & 2 ? 4 : 0) | (c & 4 ? 2 : 0);
    // BRIGHT black is black.
    return static_cast<u8>(c == 0 ? 0 : dos | (index & 8));
}

}  // namespace picture
