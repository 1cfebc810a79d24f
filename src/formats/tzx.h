// TZX tape files, read and written by kelmot itself: a signature, a
// version, then blocks, each an ID byte and fields whose layout the ID
// gives. Data blocks (standard speed 0x10, turbo 0x11, pure data 0x14)
// give their bytes and timings; tones (0x12) and pulse sequences (0x13)
// their pulses; recordings (direct 0x15, CSW 0x18) and generalised data
// (0x19) are kept as they stand and played from their bytes; pauses
// (0x20) are silences. Blocks that only say things (texts, groups,
// archive information) are passed over.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "formats/tape_block.h"
#include "formats/tape_read.h"
#include "types.h"

inline constexpr std::string_view kTzxSignature = "ZXTape!\x1A";

bool hasTzxSignature(std::span<const u8> file);

// Every block that sounds, in order, up to kMaxTapeBlocks of them; a
// block running past the end and everything after it are left out (cut).
TapeRead readTzx(std::span<const u8> file);

// A TZX file (version 1.20) of the blocks: one played as the ROM plays
// its bytes is a standard-speed block, other data blocks turbo or pure
// data blocks (or generalised data, where their bits are not two equal
// pulses each), pulses tones and pulse sequences, a kept TZX block itself,
// a silence a pause block.
std::vector<u8> tzxOfTape(std::span<const TapeBlock> blocks);
