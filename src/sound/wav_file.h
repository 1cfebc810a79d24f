// A tape as a WAV file a real Spectrum loads from a phone or a laptop:
// mono PCM, 44.1 kHz and 16 bits unless told otherwise (8 bits for small
// players), a square wave whose every edge falls on the sample nearest
// its exact time. The time is counted from the start of the tape, so no
// pulse's rounding carries into the next (855 T-states are 10.77 samples:
// rounding each pulse alone would run the data 2% slow).
#pragma once

#include <span>
#include <string>

#include "formats/tape_block.h"
#include "sound/pulses.h"

struct WavLook {
    unsigned rate = 44100;
    unsigned bits = 16;  // 8 or 16
};

// The samples of a signal handed over as pulses, then the whole file.
class WavWriter : public PulseSink {
public:
    explicit WavWriter(WavLook look) : look_(look), file_(kHeaderSize, '\0') {}

    void pulse(double tstates) override;
    void silence(double tstates) override;

    // The file: its header, then every sample so far, the last pulse
    // ended by an edge.
    std::string finish();

private:
    // Samples at `level` (-1, 0 or 1) up to the time `until`.
    void fillTo(double until, int level);

    // The RIFF header before the samples, filled in by finish().
    static constexpr std::size_t kHeaderSize = 44;

    WavLook look_;
    std::string file_;  // the header's room, then the samples
    double now_ = 0;  // T-states from the start
    unsigned long long written_ = 0;
    int level_ = 0;  // 0 in a silence
};

// The tape's blocks as a WAV file.
std::string wavOfTape(std::span<const TapeBlock> blocks, WavLook look = {});
