// A recording's samples on their way to the edge finder: frames of one or
// more channels, as read, made into one signal. The channels of a stereo
// recording of a mono tape are alike and their mean is taken; where one is
// the other upside down (a lead wired so), their mean is nothing, and the
// louder one alone is taken.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <vector>

#include "sound/edge_finder.h"

// How far a reading has come: the bytes (or frames) read and all there
// are, 0 where that is not known.
using ProgressReport = std::function<void(double done, double total)>;

class SampleStream {
public:
    SampleStream(double sampleRate, unsigned channels, PulseSink& sink);
    // Interleaved frames, from -1 to 1.
    void frames(std::span<const float> interleaved);
    void finish() { edges_.finish(); }

private:
    enum class Mix { Undecided, Mean, Left, Right };
    void decide(std::span<const float> interleaved);

    unsigned channels_;
    EdgeFinder edges_;
    Mix mix_ = Mix::Undecided;
    std::vector<float> mono_;
};
