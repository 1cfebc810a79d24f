#include <cmath>
#include <cstdio>

#include "sound/tape_decoder.h"

namespace {

// A tape running this much fast or slow still plays a ROM block.
constexpr double kRomSpeedTolerance = 0.12;
// How far a pulse's ratio to the pilot may stray and still be the ROM's.
constexpr double kRomRatioTolerance = 0.08;

bool near(double value, double target, double tolerance) { return std::fabs(value / target - 1) <= tolerance; }

}  // namespace

bool romLike(const BlockTimings& t) {
    const BlockTimings rom;
    if (!near(t.pilot, rom.pilot, kRomSpeedTolerance)) return false;
    const double speed = t.pilot / rom.pilot;
    return near(t.zero, rom.zero * speed, kRomRatioTolerance) && near(t.one, rom.one * speed, kRomRatioTolerance);
}

std::string timingsText(const BlockTimings& t) {
    char text[96];
    std::snprintf(text, sizeof text, "pilot %.0f, sync %.0f/%.0f, bits %.0f/%.0f T-states", t.pilot, t.sync1, t.sync2,
                  t.zero, t.one);
    return text;
}
