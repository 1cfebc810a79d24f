// A sheet of the 21 user-defined graphics (A to U), as a snapshot's memory
// holds them at the address in UDG: seven a row, INK 0 on PAPER 7, two
// pixels apart.
#pragma once

#include <span>
#include <vector>

#include "types.h"

namespace picture {

inline constexpr int kUdgCount = 21;
inline constexpr int kUdgBytes = kUdgCount * 8;
inline constexpr int kUdgsPerRow = 7;
inline constexpr int kUdgGap = 2;
inline constexpr int kUdgSheetWidth = kUdgsPerRow * (8 + kUdgGap) + kUdgGap;
inline constexpr int kUdgSheetHeight = (kUdgCount / kUdgsPerRow) * (8 + kUdgGap) + kUdgGap;

// The sheet's colour indexes, kUdgSheetWidth x kUdgSheetHeight, row by row;
// the graphics `udgs` lacks are left blank.
std::vector<u8> udgSheet(std::span<const u8> udgs);

}  // namespace picture
