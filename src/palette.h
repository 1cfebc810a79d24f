// Palette and display switches, read from the configuration block at the end
// of the viewer's own executable.
#pragma once

#include <cstddef>

#include "types.h"

// flag[0]: show hidden numbers, flag[1]: show control codes,
// flag[2]: show comments. Non-zero is on.
extern u8 flag[3];
// Console attributes, one per screen role; marker byte n selects colors[n-1].
extern u8 colors[12];

inline constexpr std::size_t kConfigBlockSize = 15;

// Reads the last 15 bytes of the file at `path` into flag and colors.
// Returns false (and leaves both untouched) when the file cannot be opened
// or is shorter than the block.
bool readConfigBlock(const char* path);

// Switches a display flag: 0 becomes 1, anything else 0.
void toggleFlag(u8& f);
