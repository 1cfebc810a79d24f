/*
 * Turns tape file blocks into decoded blocks and back. Going in, each block is played through
 * Edges into a TapeClock, which counts time and lets only the chosen signal stretches through to
 * the decoder; data blocks are copied directly, and both kinds are then sorted by time and
 * numbered. Going out, decoded bytes become ROM blocks, given measured pulses where their timings
 * differ from the ROM's.
 */
#include "sound/signal_tape.h"

#include <algorithm>
#include <cmath>

#include "sound/tape_signal.h"

// The pilot run may have any count, but each sync must be a run of exactly one pulse. Blocks built
// by tapeBlocksOf with measured timings fit this shape again.
std::optional<BlockTimings> timingsOfShape(const TapeBlock& b) {
    const bool twoEqual = b.zero.size() == 2 && b.zero[0] == b.zero[1] && b.one.size() == 2 && b.one[0] == b.one[1];
    if (!twoEqual || b.pulses.size() != 3 || b.pulses[1].count != 1 || b.pulses[2].count != 1) return std::nullopt;
    return BlockTimings{.pilot = double(b.pulses[0].tstates), .sync1 = double(b.pulses[1].tstates),
                        .sync2 = double(b.pulses[2].tstates), .zero = double(b.zero[0]), .one = double(b.one[0]),
                        .pilotPulses = b.pulses[0].count};
}

// Falls back to the bit pulses alone when the block has another shape, joining the pulses of one
// bit with plus signs.
std::string timingsOf(const TapeBlock& b) {
    if (!b.holdsData() || playsAsRom(b)) return {};
    if (const std::optional<BlockTimings> shape = timingsOfShape(b)) return timingsText(*shape);
    const auto pulses = [](const std::vector<u16>& bit) {
        std::string text;
        for (const u16 p : bit) text += (text.empty() ? "" : "+") + std::to_string(p);
        return text;
    };
    return "bits " + pulses(b.zero) + "/" + pulses(b.one) + " T-states";
}

namespace {

// A block that holds the signal itself rather than bytes.
bool isSignal(const TapeBlock& b) { return !b.holdsData() && (!b.tzx.empty() || !b.pulses.empty()); }

// Which blocks are read from their signal: a stretch of signal blocks
// (pauses among them) unless a data block follows it, whose pilot and
// sync it then is.
std::vector<bool> signalStretches(std::span<const TapeBlock> blocks) {
    std::vector<bool> read(blocks.size(), false);
    for (std::size_t i = 0; i < blocks.size();) {
        // Data blocks, and pauses met before any signal, stay unmarked.
        if (!isSignal(blocks[i])) {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < blocks.size() && !blocks[end].holdsData()) ++end;
        // Only the last block before the data decides: pulses with no pause after them lead
        // straight into it, so the whole stretch is left to that data block. The same pulses
        // followed by a pause are read as signal.
        const bool leader = end < blocks.size() && end > 0 && !blocks[end - 1].pulses.empty() && blocks[end - 1].pause == 0;
        for (std::size_t k = i; k < end; ++k) read[k] = !leader;
        i = end;
    }
    return read;
}

// Counts the time of the signal, and hands it to the decoder while the
// blocks played are to be read from it; the rest reaches the decoder as
// silence, so that its places in seconds are the tape's.
class TapeClock : public PulseSink {
public:
    explicit TapeClock(TapeDecoder& decoder) : decoder_(decoder) {}
    void pulse(double t) override { pass(t, false); }
    void silence(double t) override { pass(t, true); }
    void handOn(bool on) {
        if (on && muted_ > 0) decoder_.silence(muted_);
        muted_ = 0;
        on_ = on;
    }
    double seconds() const { return now_ / kTstatesPerSecond; }

private:
    void pass(double t, bool silent) {
        // Time is counted whether or not the decoder hears it, so seconds() gives the place in
        // everything played so far.
        now_ += t;
        if (!on_) muted_ += t;
        else if (silent)
            decoder_.silence(t);
        else
            decoder_.pulse(t);
    }
    TapeDecoder& decoder_;
    double now_ = 0, muted_ = 0;
    bool on_ = false;
};

DecodedBlock asDecoded(const TapeBlock& b, double seconds) {
    DecodedBlock d;
    d.bytes = b.bytes;
    d.recorded.atSeconds = seconds;
    d.recorded.timings = timingsOf(b);
    if (const std::optional<BlockTimings> shape = timingsOfShape(b)) d.timings = *shape;
    // The pause is in T-states, 3500 to the millisecond: 3,500,000 becomes 1000 ms.
    d.pauseAfterMs = b.pause / 3500.0;
    return d;
}

}  // namespace

std::size_t signalBlocks(std::span<const TapeBlock> blocks) {
    const std::vector<bool> read = signalStretches(blocks);
    std::size_t n = 0;
    // A stretch marks its pauses too, so each block must also hold signal itself to be counted.
    for (std::size_t i = 0; i < blocks.size(); ++i) n += read[i] && isSignal(blocks[i]) ? 1 : 0;
    return n;
}

std::vector<DecodedBlock> readSignalTape(std::span<const TapeBlock> blocks) {
    const std::vector<bool> read = signalStretches(blocks);
    TapeDecoder decoder;
    TapeClock clock(decoder);
    Edges edges(clock);
    std::vector<DecodedBlock> found;
    for (std::size_t i = 0; i < blocks.size() && !edges.full(); ++i) {
        // Must come before handOn and seconds(): whatever the edges still hold belongs to the
        // previous block, and has to be passed on under that block's setting and counted in its
        // time.
        edges.finish();
        clock.handOn(read[i]);
        // Taken before the block is played, so the time is that of its start.
        if (blocks[i].holdsData()) found.push_back(asDecoded(blocks[i], clock.seconds()));
        playBlock(blocks[i], edges);
    }
    edges.finish();
    for (DecodedBlock& d : decoder.finish()) found.push_back(std::move(d));
    // The decoder's blocks were appended after all the data blocks, so time has to interleave
    // them; a stable sort keeps the existing order where times are equal.
    std::stable_sort(found.begin(), found.end(), [](const DecodedBlock& a, const DecodedBlock& b) {
        return a.recorded.atSeconds < b.recorded.atSeconds;
    });
    // Replaces the decoder's own numbers, which counted only the blocks it found.
    for (std::size_t i = 0; i < found.size(); ++i) found[i].recorded.number = i + 1;
    return found;
}

std::vector<TapeBlock> tapeBlocksOf(std::span<const DecodedBlock> blocks) {
    constexpr double kLongestPauseMs = 60'000;
    std::vector<TapeBlock> tape;
    for (const DecodedBlock& d : blocks) {
        if (d.bytes.empty()) continue;
        // Clamped before scaling: the longest pause, 60,000 ms, gives 210,000,000 T-states, which
        // fits in 32 bits.
        const u32 pause = static_cast<u32>(std::lround(std::clamp(d.pauseAfterMs, 0.0, kLongestPauseMs) * 3500));
        TapeBlock b = romBlock(d.bytes, pause);
        if (!romLike(d.timings)) {
            const BlockTimings& t = d.timings;
            // Without the clamp a length of 70000 would wrap to 4464 in 16 bits, and a tiny one
            // could round to zero.
            const auto pulse = [](double v) { return static_cast<u16>(std::clamp(std::lround(v), 1L, 65535L)); };
            // The ROM block keeps its bytes and pause; only its pulses are replaced, with at least
            // one pilot pulse even if none was counted.
            b.pulses = {{pulse(t.pilot), static_cast<u32>(std::max<std::size_t>(t.pilotPulses, 1))},
                        {pulse(t.sync1), 1}, {pulse(t.sync2), 1}};
            b.zero = {pulse(t.zero), pulse(t.zero)};
            b.one = {pulse(t.one), pulse(t.one)};
        }
        tape.push_back(std::move(b));
    }
    return tape;
}
