// Samples to pulses: the edges of the tape signal, found with hysteresis
// around a level that follows the signal. The level is the middle of the
// signal's recent peaks and troughs, so an offset does no harm; the
// hysteresis is a share of their distance, so a quiet recording is read as
// a loud one; only the time between edges counts, so polarity does not.
// An edge is placed where the signal crossed the middle, between samples.
#pragma once

#include <span>

#include "sound/pulses.h"

class EdgeFinder {
public:
    EdgeFinder(double sampleRate, PulseSink& sink);
    // The next samples, from -1 to 1.
    void samples(std::span<const float> samples);
    // The recording ends: the time since the last edge is silence.
    void finish();

private:
    void sample(double x);
    void edge(double at);

    PulseSink& sink_;
    double tstatesPerSample_;
    double follow_;     // per sample: how quickly the peaks fall back
    double silenceAfter_;  // samples without an edge that make silence
    double high_ = 0;
    double low_ = 0;
    bool above_ = false;
    double previous_ = 0;
    double crossedAt_ = 0;  // when the signal last crossed the middle towards the next edge
    double lastEdge_ = 0;
    double index_ = 0;
};
