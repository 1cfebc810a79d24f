// Console attributes: background in the high nibble, foreground in the low.
#pragma once

#include "types.h"

// The attribute with background and foreground exchanged, as highlights
// and window titles are drawn.
constexpr u8 swapNibbles(u8 attr) { return static_cast<u8>((attr << 4) | (attr >> 4)); }
