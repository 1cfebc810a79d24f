// Bits from the pulses of a block's data: each bit is two pulses, and the
// pair's sum decides it (a zero's two pulses against a one's), as the ROM
// times a whole cycle, so an edge shifted by offset or hiss moves one half
// and not the sum. The lengths are measured on the block's first pulses
// and then follow the tape's speed as it drifts (wow).
#pragma once

#include <optional>
#include <span>
#include <vector>

#include "sound/raw_block.h"

class BitReader {
public:
    // Measures the lengths of a zero's and a one's pulses on the block's
    // first pulses, given its pilot's.
    void calibrate(double pilot, std::span<const double> first);
    double zero() const { return zero_ * speed_; }
    double one() const { return one_ * speed_; }
    // The base lengths measured, before any drift.
    double baseZero() const { return zero_; }
    double baseOne() const { return one_; }
    // A pulse too long to be any bit's: the signal was lost.
    bool isGap(double pulse) const { return pulse > 2.6 * one(); }
    // A pulse of a length some bit has.
    bool bitLike(double pulse) const { return pulse > 0.6 * zero() && pulse < 1.4 * one(); }
    // One pulse of the data; every second one ends a bit, added to `run`.
    void pulse(double length, std::vector<ReadBit>& run);
    // Forgets the half bit read, as the signal comes back after a dropout.
    void dropHalf() { half_.reset(); }
    // How many of the pairs in `pulses` (from `phase`) make no bit within
    // tolerance: the wrong phase pairs the end of one bit with the start of
    // the next, and a tone (the next block's pilot) makes no bits at all.
    std::size_t disagreements(std::span<const double> pulses, std::size_t phase) const;

private:
    bool isLong(double half) const { return half > (zero() + one()) / 2; }
    // A pair whose sum is near the line between a zero and a one, or whose
    // halves are of different lengths.
    bool doubtfulPair(double first, double second) const;

    double zero_ = 855;
    double one_ = 1710;
    double speed_ = 1;
    std::optional<double> half_;
};
