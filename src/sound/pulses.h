// The tape signal as the decoder takes it, whatever it was stored as: a
// recording's samples (WAV, FLAC, ...), a CSW file's runs, a PZX file's or
// a TZX block's pulses all come down to the time from one edge of the
// signal to the next, counted in the T-states of a 3.5 MHz Spectrum, the
// clock the ROM's timings are given in.
#pragma once

inline constexpr double kTstatesPerSecond = 3'500'000.0;

// Where a source hands its signal, in recording order.
class PulseSink {
public:
    virtual ~PulseSink() = default;
    // One pulse: from an edge to the next, `tstates` long (fractional where
    // a recording's edges fall between its samples).
    virtual void pulse(double tstates) = 0;
    // No edge for `tstates`: a pause, silence, a dropout, the end of a
    // block stored as pulses. A decoder ends the block it is in.
    virtual void silence(double tstates) = 0;
};
