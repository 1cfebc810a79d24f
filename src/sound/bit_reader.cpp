#include "sound/bit_reader.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace {

// The ROM's lengths, against its pilot's.
constexpr double kRomZeroToPilot = 855.0 / 2168.0;
// A pair's sum this near the line between a zero and a one (as a share of
// the distance from either) is a guess.
constexpr double kPairMargin = 0.4;
// How quickly the speed follows the pairs read: wow changes the speed over
// tenths of a second, hundreds of bits.
constexpr double kSpeedFollow = 1.0 / 16;

double mean(std::span<const double> values) {
    return values.empty() ? 0 : std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

// The share of `pulses` within a quarter of `zero` or of twice it.
double shareFitting(std::span<const double> pulses, double zero) {
    const auto fits = [zero](double p) { return std::fabs(p / zero - 1) < 0.25 || std::fabs(p / (2 * zero) - 1) < 0.25; };
    return static_cast<double>(std::count_if(pulses.begin(), pulses.end(), fits)) / static_cast<double>(pulses.size());
}

}  // namespace

void BitReader::calibrate(double pilot, std::span<const double> first) {
    speed_ = 1;
    half_.reset();
    zero_ = pilot * kRomZeroToPilot;
    one_ = 2 * zero_;
    if (first.empty() || shareFitting(first, zero_) >= 0.9) return;
    // Not the ROM's lengths: a turbo block. Its pulses fall in two groups
    // when its first bytes hold both zeros and ones.
    std::vector<double> sorted(first.begin(), first.end());
    std::sort(sorted.begin(), sorted.end());
    const double low = sorted[sorted.size() / 10];
    const double high = sorted[sorted.size() - 1 - sorted.size() / 10];
    if (high / low >= 1.4) {
        const auto split = std::lower_bound(sorted.begin(), sorted.end(), (low + high) / 2);
        const std::size_t shorts = static_cast<std::size_t>(split - sorted.begin());
        zero_ = mean(std::span<const double>(sorted).first(shorts));
        one_ = mean(std::span<const double>(sorted).subspan(shorts));
        return;
    }
    // One group only: zeros or ones, whichever the pilot's ratio is nearer.
    const double only = mean(sorted);
    const bool ones = std::fabs(only - one_) < std::fabs(only - zero_);
    zero_ = ones ? only / 2 : only;
    one_ = 2 * zero_;
}

void BitReader::pulse(double length, std::vector<ReadBit>& run) {
    if (!half_) {
        half_ = length;
        return;
    }
    const double first = *half_;
    half_.reset();
    const double sum = first + length;
    const bool isOne = sum > zero() + one();
    const bool doubtful = doubtfulPair(first, length);
    run.push_back({isOne, doubtful});
    if (doubtful) return;
    const double ratio = sum / (2 * (isOne ? one_ : zero_));
    speed_ += (ratio - speed_) * kSpeedFollow;
}

bool BitReader::doubtfulPair(double first, double second) const {
    const double sum = first + second;
    const double line = zero() + one();
    return std::fabs(sum - line) / (one() - zero()) < kPairMargin || isLong(first) != isLong(second);
}

std::size_t BitReader::disagreements(std::span<const double> pulses, std::size_t phase) const {
    std::size_t count = 0;
    for (std::size_t i = phase; i + 1 < pulses.size(); i += 2) count += doubtfulPair(pulses[i], pulses[i + 1]);
    return count;
}
