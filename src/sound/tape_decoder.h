// Reading the ROM's tape signal from its pulses, as a real cassette gives
// them: a pilot tone, two sync pulses, then each bit as two pulses (855
// T-states each for a 0, 1710 for a 1 at the ROM's speed), the flag byte
// first and the checksum last. The speed is measured on each block's own
// pilot, so a tape running fast or slow, or turbo blocks of the same shape,
// are read; what cannot be read is said, byte by byte.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "formats/recorded.h"
#include "sound/pulses.h"
#include "types.h"

// The pulse lengths of a block, in T-states: as measured on a recording,
// or the ROM's own.
struct BlockTimings {
    double pilot = 2168;
    double sync1 = 667;
    double sync2 = 735;
    double zero = 855;
    double one = 1710;
    // Pilot pulses counted before the sync (the ROM writes 8063 before a
    // header, 3223 before data).
    std::size_t pilotPulses = 0;
};

// Timings within a few percent of the ROM's (a tape a little fast or slow
// is still a ROM block): a turbo block's are said, a ROM block's are not.
bool romLike(const BlockTimings& timings);

// "pilot 1400, sync 400/400, bits 400/800 T-states" at the speed of the
// block's own pilot, corrected to a 3.5 MHz clock.
std::string timingsText(const BlockTimings& timings);

struct DecodedBlock {
    // The block as read: the flag byte first and the checksum byte last;
    // for a block cut off, the bytes read before it stopped.
    std::vector<u8> bytes;
    // Its number (counting from 1 in recording order, headers included),
    // where it starts, and what went wrong, in the words scripts read:
    // damage "checksum off", "sync lost at byte K", "pulses out of
    // tolerance at bytes A-B", "cut off at byte K"; byte numbers here and
    // in `doubtful` count from 0, the flag byte.
    RecordedBlock recorded;
    // The bytes of `bytes` not to be trusted: read from pulses out of
    // tolerance, or (when the checksum alone tells of damage) every byte.
    // Empty for a whole block.
    std::vector<ByteRange> doubtful;
    // The pulse lengths measured on it, at the recording's own speed.
    BlockTimings timings;
    // The silence that followed it, in milliseconds, up to the next pilot
    // or the end (a writer of tape files keeps it as the block's pause).
    double pauseAfterMs = 0;
};

// Feed it every pulse of a recording in order (any source: samples, CSW
// runs, PZX or TZX pulses), then finish(). Memory grows with the blocks
// found, not with the pulses fed; past kMaxTapeBlocks (formats/tape.h)
// blocks, the rest are passed over and capped() says so.
class TapeDecoder : public PulseSink {
public:
    TapeDecoder();
    ~TapeDecoder() override;
    TapeDecoder(const TapeDecoder&) = delete;
    TapeDecoder& operator=(const TapeDecoder&) = delete;

    void pulse(double tstates) override;
    void silence(double tstates) override;

    // The blocks found so far (a progress report's figure).
    std::size_t blocksFound() const;
    bool capped() const;
    // Ends the block being read, if any, and gives every block found in
    // recording order.
    std::vector<DecodedBlock> finish();

private:
    struct State;
    std::unique_ptr<State> state_;
};
