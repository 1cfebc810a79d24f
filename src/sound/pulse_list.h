// A pulse sink that keeps what it is given, in order: for a writer that
// turns a signal into a file of pulses, and for checking a source's
// pulses against the layout of what it read.
#pragma once

#include <vector>

#include "sound/pulses.h"

struct Pulse {
    double tstates = 0;
    bool silence = false;  // a time without an edge, rather than a pulse
    bool operator==(const Pulse&) const = default;
};

class PulseList : public PulseSink {
public:
    void pulse(double tstates) override { pulses.push_back({tstates, false}); }
    void silence(double tstates) override { pulses.push_back({tstates, true}); }

    std::vector<Pulse> pulses;
};
