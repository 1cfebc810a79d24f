#include "sound/edge_finder.h"

#include <algorithm>
#include <cmath>

namespace {

// How long the peaks take to fall back by two thirds of their distance:
// longer than a dropout or a one bit's cycle, shorter than a level change
// from one block to the next.
constexpr double kFollowSeconds = 0.02;
// The hysteresis: a share of the distance from the middle to the peaks.
constexpr double kHysteresis = 0.25;
// Below this the signal is silence, whatever its level (about -60 dB).
constexpr double kLeastHysteresis = 0.001;
// Time without an edge that is told as silence rather than a pulse.
constexpr double kSilenceSeconds = 0.05;

}  // namespace

EdgeFinder::EdgeFinder(double sampleRate, PulseSink& sink)
    : sink_(sink),
      tstatesPerSample_(kTstatesPerSecond / sampleRate),
      follow_(1 - std::exp(-1 / (kFollowSeconds * sampleRate))),
      silenceAfter_(kSilenceSeconds * sampleRate) {}

void EdgeFinder::samples(std::span<const float> samples) {
    for (const float x : samples) sample(x);
}

void EdgeFinder::sample(double x) {
    const double spread = high_ - low_;
    high_ = std::max(x, high_ - spread * follow_);
    low_ = std::min(x, low_ + spread * follow_);
    const double middle = (high_ + low_) / 2;
    const double hysteresis = std::max(kLeastHysteresis, kHysteresis * (high_ - low_) / 2);
    const bool wasAbove = previous_ > middle;
    const bool isAbove = x > middle;
    if (wasAbove != isAbove && isAbove != above_) {
        const double step = x - previous_;
        crossedAt_ = index_ - 1 + (step != 0 ? (middle - previous_) / step : 0);
    }
    if (!above_ && x > middle + hysteresis) {
        above_ = true;
        edge(crossedAt_);
    } else if (above_ && x < middle - hysteresis) {
        above_ = false;
        edge(crossedAt_);
    }
    previous_ = x;
    ++index_;
}

void EdgeFinder::edge(double at) {
    if (at <= lastEdge_) at = index_;  // the middle moved past the signal: the edge is now
    const double samples = at - lastEdge_;
    lastEdge_ = at;
    if (samples > silenceAfter_) sink_.silence(samples * tstatesPerSample_);
    else sink_.pulse(samples * tstatesPerSample_);
}

void EdgeFinder::finish() {
    if (index_ > lastEdge_) sink_.silence((index_ - lastEdge_) * tstatesPerSample_);
    lastEdge_ = index_;
}
