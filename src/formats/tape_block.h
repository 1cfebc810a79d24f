// One block of a tape as it is played: the pulses it starts with (a pilot
// tone and sync pulses, or a tone, a sequence or a recording standing
// alone), the bytes it carries and how each bit of them sounds, and the
// silence after it. A tape file's reader keeps its blocks this way, in
// order, so that the whole tape can be written again, as sound or as
// another tape file, CODE blocks and turbo blocks included.
#pragma once

#include <cstddef>
#include <vector>

#include "types.h"

// `count` pulses of `tstates` each (3.5 MHz T-states).
struct PulseRun {
    u32 tstates = 0;
    u32 count = 1;
    bool operator==(const PulseRun&) const = default;
};

// The pulses of a bit as the ROM saves it: two of 855 T-states for a 0,
// two of 1710 for a 1.
inline constexpr u16 kRomZeroPulse = 855;
inline constexpr u16 kRomOnePulse = 1710;

// A second of T-states.
inline constexpr u32 kOneSecond = 3'500'000;

struct TapeBlock {
    // Played first: for a data block its pilot tone and sync pulses (none
    // for pure data); for a block of pulses alone, all of it.
    std::vector<PulseRun> pulses;
    // The bytes a data block carries, its flag first and its checksum last
    // as the ROM saves them; empty for a block of pulses alone.
    std::vector<u8> bytes;
    // The pulses of a 0 bit and of a 1 bit, most significant bit first.
    std::vector<u16> zero = {kRomZeroPulse, kRomZeroPulse};
    std::vector<u16> one = {kRomOnePulse, kRomOnePulse};
    // How many bits of the last byte are played (1 to 8).
    u8 lastByteBits = 8;
    // One pulse after the last bit (0: none), as some tape files end data.
    u16 tail = 0;
    // The silence after the block, in T-states (0: the next block follows
    // without a break, as turbo loaders need); a second by default, as
    // tape files and the ROM's own SAVE leave between blocks.
    u32 pause = kOneSecond;
    // A TZX block of pulses that says more than a list of them would (a
    // direct recording, a CSW recording, generalised data) kept as the
    // file held it, from its ID byte on: played from those bytes, its own
    // pause in them, and written into a TZX file again as it stands. The
    // fields above are then unused.
    std::vector<u8> tzx;

    bool holdsData() const { return !bytes.empty(); }
};
