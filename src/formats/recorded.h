// What reading a tape from its signal (a recording, or a tape file's
// blocks stored as pulses) found of one block: where it is, whether it
// was read whole, and at what speed. Files read as bytes have none.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Bytes `first` to `last` (inclusive, counted from 0) of a file's data:
// for a program, of its text followed by its variables as saved.
struct ByteRange {
    std::size_t first = 0;
    std::size_t last = 0;
    bool operator==(const ByteRange&) const = default;
};

// Whether any of `ranges` holds a byte from `first` to `last`.
inline bool overlapsAny(const std::vector<ByteRange>& ranges, std::size_t first, std::size_t last) {
    for (const ByteRange& r : ranges)
        if (r.first <= last && first <= r.last) return true;
    return false;
}

struct RecordedBlock {
    // Counted from 1 in recording order, headers included.
    std::size_t number = 0;
    // Where it starts in the recording.
    double atSeconds = 0;
    // Empty when read whole; else what went wrong: "checksum off",
    // "sync lost at byte K", "pulses out of tolerance at bytes A-B",
    // "cut off at byte K", "lost" (a header whose data block was not found).
    std::string damage = {};
    // A block at a speed not the ROM's: its measured timings, for people
    // ("pilot 2168, sync 667/735, bits 855/1710 T-states"); empty at the
    // ROM's speed.
    std::string timings = {};
    // Which take it was read from, counting from 1, when several were merged.
    std::size_t take = 1;
    // When no take read it whole and its bytes were put together from
    // several: those takes, in order (`take` is then the first).
    std::vector<std::size_t> piecedFrom = {};

    bool whole() const { return damage.empty(); }
};

// The blocks' states as the catalogue shows them, each "N at S.s s: whole"
// (or "damaged: REASON", or "N: lost"), a turbo block's timings after it
// ("(turbo: pilot ...)"), and which take it came from where there were
// several; "; " between them.
std::string blockStates(const std::vector<RecordedBlock>& blocks);
