// Palette and initial display switches, read from the configuration block
// at the end of the viewer's own executable.
#pragma once

#include <cstddef>

#include "basic/flags.h"
#include "types.h"

// Console attributes, one per screen role; marker byte n selects colors[n-1].
// 0..7: the listing's markers 1..8; 8: title row; 9: help window;
// 10: go-to and save windows; 11: their entry fields.
struct Palette {
    u8 colors[12] = {};
};

struct ConfigBlock {
    DisplayFlags flags;
    Palette palette;
};

inline constexpr std::size_t kConfigBlockSize = 15;

// Reads the last 15 bytes of the file at `path` into `block`. Returns false
// (and leaves `block` untouched) when the file cannot be opened or is
// shorter than the block.
bool readConfigBlock(const char* path, ConfigBlock& block);
