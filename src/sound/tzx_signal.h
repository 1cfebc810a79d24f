// The TZX blocks that hold a signal rather than bytes, played from the
// bytes the file holds: a direct recording (0x15, one bit a sample), a CSW
// recording (0x18, runs of samples, RLE or zlib-packed), generalised data
// (0x19, symbols of pulses for a pilot and for the data). Each is followed
// by the pause its block gives.
#pragma once

#include <span>

#include "sound/edges.h"
#include "types.h"

inline constexpr u8 kTzxDirectRecording = 0x15;
inline constexpr u8 kTzxCswRecording = 0x18;
inline constexpr u8 kTzxGeneralisedData = 0x19;

// Plays `block` (its ID byte first, the whole block) through `edges`; a
// block of another ID plays nothing, and a damaged one as far as it goes.
void playTzxBlock(std::span<const u8> block, Edges& edges);
