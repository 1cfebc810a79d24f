#include "sound/tape_decoder.h"

#include <algorithm>
#include <cmath>

#include "formats/little_endian.h"
#include "formats/tape.h"
#include "sound/bit_reader.h"
#include "sound/glitch_merge.h"
#include "sound/raw_block.h"

namespace {

// A pilot pulse's length, from a turbo loader's quickest to a slow tape's.
constexpr double kShortestPilot = 400;
constexpr double kLongestPilot = 6000;
// How far one pilot pulse may stray from the pilot's mean.
constexpr double kPilotTolerance = 0.18;
// Pilot pulses needed before a sync counts: the ROM wants 256 edges; hiss
// seldom makes 200 alike.
constexpr std::size_t kLeastPilotPulses = 200;
// A sync pulse is shorter than this share of the pilot's, and longer than
// the last.
constexpr double kSyncBelow = 0.75;
constexpr double kSyncAbove = 0.1;
// The first data pulses, from which the bits' lengths are measured.
constexpr std::size_t kCalibrationPulses = 64;
// The signal coming back after a dropout within this is the same block
// going on; later it is the end of it.
constexpr double kLongestDropout = 0.25 * kTstatesPerSecond;
// A silence within a pilot this short leaves it going on.
constexpr double kPilotDropout = 0.02 * kTstatesPerSecond;
// Pulses looked at after a dropout, to tell the block going on from the
// next one's pilot or from noise.
constexpr std::size_t kAfterGapPulses = 24;
// Bits in a row with pulses out of tolerance: the signal is no block's.
constexpr std::size_t kNoiseBits = 32;
// No block on a tape is longer: 65535 bytes, a flag and a checksum.
constexpr std::size_t kLongestBlockBits = (65535 + 2) * 8;
constexpr std::size_t kHeaderBlockBytes = 19;

enum class Phase { Seek, Sync, Calibrate, Data, AfterGap };

}  // namespace

struct TapeDecoder::State {
    GlitchMerge glitches;
    double now = 0;
    Phase phase = Phase::Seek;
    double pilotMean = 0;
    std::size_t pilotCount = 0;
    double pilotStart = 0;
    double sync1 = 0;
    std::vector<double> buffer;
    double gapLength = 0;
    std::size_t doubtfulInRow = 0;
    double lastDataAt = 0;
    double previousEnd = 0;
    BitReader bits;
    RawBlock raw;
    std::vector<DecodedBlock> blocks;
    std::optional<std::size_t> expectedNext;
    std::size_t numbered = 0;
    bool capped = false;

    double shortest() const;
    void handle(double p);
    void startPilot(double p);
    void seekPulse(double p);
    void syncPulse(double p);
    void calibratePulse(double p);
    void beginBits();
    void dataPulse(double p);
    void startGap(double length);
    void gapPulse(double p);
    void afterGap();
    void gap(double length);
    void endBlock();
    void again(double p);
    void replay(std::vector<double> pulses);
};

double TapeDecoder::State::shortest() const {
    switch (phase) {
        case Phase::Seek:
        case Phase::Sync:
            return pilotCount > 0 ? kSyncAbove * pilotMean : kShortestPilot / 4;
        case Phase::Calibrate:
            return 0.3 * 0.39 * pilotMean;
        case Phase::Data:
        case Phase::AfterGap:
            break;
    }
    return 0.3 * bits.zero();
}

void TapeDecoder::State::handle(double p) {
    now += p;
    switch (phase) {
        case Phase::Seek: return seekPulse(p);
        case Phase::Sync: return syncPulse(p);
        case Phase::Calibrate: return calibratePulse(p);
        case Phase::Data: return dataPulse(p);
        case Phase::AfterGap: return gapPulse(p);
    }
}

// A pulse already counted in `now`, handled again in the phase now reached.
void TapeDecoder::State::again(double p) {
    now -= p;
    handle(p);
}

void TapeDecoder::State::replay(std::vector<double> pulses) {
    for (const double p : pulses) again(p);
}

void TapeDecoder::State::startPilot(double p) {
    phase = Phase::Seek;
    const bool pilotLike = p >= kShortestPilot && p <= kLongestPilot;
    pilotCount = pilotLike ? 1 : 0;
    pilotMean = p;
    pilotStart = now - p;
}

void TapeDecoder::State::seekPulse(double p) {
    if (pilotCount > 0 && std::fabs(p / pilotMean - 1) < kPilotTolerance) {
        ++pilotCount;
        pilotMean += (p - pilotMean) / static_cast<double>(std::min<std::size_t>(pilotCount, 32));
    } else if (pilotCount >= kLeastPilotPulses && p < kSyncBelow * pilotMean && p > kSyncAbove * pilotMean) {
        sync1 = p;
        phase = Phase::Sync;
    } else {
        startPilot(p);
    }
}

void TapeDecoder::State::syncPulse(double p) {
    if (std::fabs((sync1 + p) / pilotMean - 1) < kPilotTolerance) {
        ++pilotCount;  // a pilot pulse split by hiss, not a sync
        phase = Phase::Seek;
    } else if (p < kSyncBelow * pilotMean && p > kSyncAbove * pilotMean) {
        raw = RawBlock{};
        raw.startTstates = pilotStart;
        raw.timings = BlockTimings{.pilot = pilotMean, .sync1 = sync1, .sync2 = p, .pilotPulses = pilotCount};
        buffer.clear();
        doubtfulInRow = 0;
        phase = Phase::Calibrate;
    } else {
        startPilot(p);
    }
}

void TapeDecoder::State::calibratePulse(double p) {
    if (p > 4 * 0.39 * pilotMean) {
        beginBits();
        startGap(p);
        return;
    }
    buffer.push_back(p);
    if (buffer.size() == kCalibrationPulses) beginBits();
}

void TapeDecoder::State::beginBits() {
    bits.calibrate(pilotMean, buffer);
    raw.timings.zero = bits.baseZero();
    raw.timings.one = bits.baseOne();
    phase = Phase::Data;
    std::vector<double> first;
    first.swap(buffer);
    for (const double p : first) {
        if (phase == Phase::Data) dataPulse(p);
        else again(p);
    }
}

void TapeDecoder::State::dataPulse(double p) {
    if (bits.isGap(p)) return startGap(p);
    std::vector<ReadBit>& run = raw.runs.back();
    const std::size_t before = run.size();
    bits.pulse(p, run);
    lastDataAt = now;
    if (run.size() == before) return;
    doubtfulInRow = run.back().doubtful ? doubtfulInRow + 1 : 0;
    if (doubtfulInRow == kNoiseBits) {
        run.resize(run.size() - kNoiseBits);  // noise, not the block's
        startGap(0);
    } else if (raw.bitCount() >= kLongestBlockBits) {
        endBlock();
    }
}

void TapeDecoder::State::startGap(double length) {
    gapLength = length;
    buffer.clear();
    phase = Phase::AfterGap;
}

void TapeDecoder::State::gapPulse(double p) {
    if (bits.isGap(p) || gapLength > kLongestDropout) {
        std::vector<double> after;
        after.swap(buffer);
        after.push_back(p);
        endBlock();
        replay(std::move(after));
        return;
    }
    buffer.push_back(p);
    if (buffer.size() == kAfterGapPulses) afterGap();
}

// The signal came back after a dropout: the block goes on where its
// pulses are bits, and ended where they are the next pilot or noise.
void TapeDecoder::State::afterGap() {
    std::vector<double> after;
    after.swap(buffer);
    const auto pilotLike = std::count_if(after.begin(), after.end(), [&](double p) { return std::fabs(p / pilotMean - 1) < 0.15; });
    const auto bitLike = std::count_if(after.begin(), after.end(), [&](double p) { return bits.bitLike(p); });
    const std::size_t phaseAt = bits.disagreements(after, 1) < bits.disagreements(after, 0) ? 1 : 0;
    const bool bitsGoOn = bits.disagreements(after, phaseAt) <= 2;
    if (bitLike < 20 || pilotLike >= 12 || !bitsGoOn) {
        endBlock();
        replay(std::move(after));
        return;
    }
    raw.runs.emplace_back();
    bits.dropHalf();
    doubtfulInRow = 0;
    phase = Phase::Data;
    for (std::size_t i = phaseAt; i < after.size(); ++i) {
        if (phase == Phase::Data) dataPulse(after[i]);
        else again(after[i]);
    }
}

void TapeDecoder::State::gap(double length) {
    switch (phase) {
        case Phase::Seek:
            if (length > kPilotDropout) pilotCount = 0;
            return;
        case Phase::Sync:
            pilotCount = 0;
            phase = Phase::Seek;
            return;
        case Phase::Calibrate:
            beginBits();
            if (phase == Phase::Data) startGap(length);
            else gap(length);
            return;
        case Phase::Data:
            return startGap(length);
        case Phase::AfterGap:
            gapLength += length;
            if (!buffer.empty() || gapLength > kLongestDropout) {
                std::vector<double> after;
                after.swap(buffer);
                endBlock();
                replay(std::move(after));
            }
            return;
    }
}

namespace {

// The flag byte of a block not yet made into bytes.
std::optional<u8> flagOf(const RawBlock& raw) {
    const std::vector<ReadBit>& run = raw.runs.front();
    if (run.size() < 8) return std::nullopt;
    u8 flag = 0;
    for (std::size_t i = 0; i < 8; ++i) flag = static_cast<u8>((flag << 1) | (run[i].one ? 1 : 0));
    return flag;
}

// The length of the data block a header announces, flag and checksum
// included; nothing when `block` is no whole header.
std::optional<std::size_t> announcedLength(const DecodedBlock& block) {
    const std::vector<u8>& b = block.bytes;
    if (!block.recorded.whole() || b.size() != kHeaderBlockBytes || b[0] != 0) return std::nullopt;
    return readU16(&b[12]) + std::size_t{2};
}

double msBetween(double from, double to) { return std::max(0.0, (to - from) / kTstatesPerSecond * 1000); }

}  // namespace

void TapeDecoder::State::endBlock() {
    phase = Phase::Seek;
    pilotCount = 0;
    const std::optional<u8> flag = flagOf(raw);
    if (!flag) return;  // not even a byte: hiss that passed for a pilot
    if (blocks.size() == kMaxTapeBlocks) {
        capped = true;
        return;
    }
    const std::optional<std::size_t> expected = *flag != 0 ? expectedNext : std::nullopt;
    if (!blocks.empty()) blocks.back().pauseAfterMs = msBetween(previousEnd, raw.startTstates);
    DecodedBlock block = finishBlock(raw, expected, ++numbered);
    expectedNext = announcedLength(block);
    previousEnd = lastDataAt;
    blocks.push_back(std::move(block));
}

TapeDecoder::TapeDecoder() : state_(std::make_unique<State>()) {}
TapeDecoder::~TapeDecoder() = default;

void TapeDecoder::pulse(double tstates) {
    if (!(tstates > 0)) return;
    if (const std::optional<double> p = state_->glitches.push(tstates, state_->shortest())) state_->handle(*p);
}

void TapeDecoder::silence(double tstates) {
    if (const std::optional<double> p = state_->glitches.flush()) state_->handle(*p);
    if (!(tstates > 0)) return;
    state_->gap(tstates);
    state_->now += tstates;
}

std::size_t TapeDecoder::blocksFound() const { return state_->blocks.size(); }
bool TapeDecoder::capped() const { return state_->capped; }

std::vector<DecodedBlock> TapeDecoder::finish() {
    State& s = *state_;
    if (const std::optional<double> p = s.glitches.flush()) s.handle(*p);
    if (s.phase == Phase::Calibrate) s.beginBits();
    if (s.phase == Phase::Data || s.phase == Phase::AfterGap) s.endBlock();
    if (!s.blocks.empty()) s.blocks.back().pauseAfterMs = msBetween(s.previousEnd, s.now);
    std::vector<DecodedBlock> blocks;
    blocks.swap(s.blocks);
    return blocks;
}
