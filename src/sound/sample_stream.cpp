/*
 * Folds interleaved frames into one signal and passes it to the edge finder. How stereo is folded
 * is settled once, by the first call with enough signal in it, and then holds for the rest of the
 * recording. Channels past the second are ignored.
 */
#include "sound/sample_stream.h"

SampleStream::SampleStream(double sampleRate, unsigned channels, PulseSink& sink)
    : channels_(channels == 0 ? 1 : channels), edges_(sampleRate, sink) {}

// Decided on the first frames with any signal in them.
void SampleStream::decide(std::span<const float> interleaved) {
    double left = 0, right = 0, mean = 0;
    for (std::size_t i = 0; i + channels_ <= interleaved.size(); i += channels_) {
        const double l = interleaved[i], r = interleaved[i + 1];
        left += l * l;
        right += r * r;
        mean += (l + r) * (l + r) / 4;
    }
    constexpr double kSignal = 1e-6;  // a mean square this small is silence
    const double frames = static_cast<double>(interleaved.size() / channels_);
    // Returning undecided lets the next call try again, so a silent lead-in settles nothing.
    if (frames == 0 || std::max(left, right) / frames < kSignal) return;
    // Left 0.5 with right -0.5 gives a mean of 0 against 0.0625, so one channel is taken; equal
    // channels give 0.25 and are averaged.
    if (mean < 0.25 * std::max(left, right)) mix_ = left >= right ? Mix::Left : Mix::Right;
    else mix_ = Mix::Mean;
}

void SampleStream::frames(std::span<const float> interleaved) {
    if (channels_ == 1) return edges_.samples(interleaved);
    if (mix_ == Mix::Undecided) decide(interleaved);
    mono_.clear();
    for (std::size_t i = 0; i + channels_ <= interleaved.size(); i += channels_) {
        switch (mix_) {
            case Mix::Left: mono_.push_back(interleaved[i]); break;
            case Mix::Right: mono_.push_back(interleaved[i + 1]); break;
            case Mix::Undecided:
            case Mix::Mean: mono_.push_back((interleaved[i] + interleaved[i + 1]) / 2); break;
        }
    }
    edges_.samples(mono_);
}
