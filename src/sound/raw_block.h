// A block as the pulses gave it, before it is made into bytes: its bits in
// runs (a dropout ends one run and the signal coming back starts the next),
// each bit with whether its pulses were out of tolerance.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "sound/tape_decoder.h"

struct ReadBit {
    bool one = false;
    bool doubtful = false;
};

struct RawBlock {
    // Where its pilot started, in T-states from the start of the recording.
    double startTstates = 0;
    BlockTimings timings;
    // At least one run; the first starts at the flag byte's first bit.
    std::vector<std::vector<ReadBit>> runs = {{}};
    std::size_t bitCount() const {
        std::size_t n = 0;
        for (const auto& run : runs) n += run.size();
        return n;
    }
};

// The bytes of `raw` and what is known of them, given the length the
// block's header announced (flag and checksum included) when a whole
// header came just before it: `number` is the block's place in the
// recording.
DecodedBlock finishBlock(const RawBlock& raw, std::optional<std::size_t> expectedBytes, std::size_t number);
