// The Spectrum's fifteen colours as RGB, one table for every output (the
// picture screen, PNG, HTML): close to what the real machine shows, where
// the normal colours are about 84% of the bright ones.
#pragma once

#include "types.h"

namespace picture {

struct Rgb {
    u8 r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// A colour index: the colour 0..7 (black, blue, red, magenta, green, cyan,
// yellow, white) plus 8 when BRIGHT.
inline constexpr int kColours = 16;

Rgb spectrumRgb(int index);

// The console attribute's colour (DOS order: black, blue, green, cyan, red,
// magenta, brown, grey; +8 bright) nearest to a Spectrum colour index.
u8 consoleColour(int index);

}  // namespace picture
