/*
 * Turns tape blocks into pulses and hands them to a sink. playTape drives one Edges through the
 * blocks in order, so signal state carries from each block to the next, and playBlock sends a raw
 * TZX block to playTzxBlock or plays leader, bits, tail and pause itself.
 */
#include "sound/tape_signal.h"

#include <algorithm>

#include "sound/tzx_signal.h"

std::vector<PulseRun> romLeader(u8 flag) {
    const u32 pilot = flag < 0x80 ? kRomHeaderPilotPulses : kRomDataPilotPulses;
    return {{kRomPilotPulse, pilot}, {kRomSync1, 1}, {kRomSync2, 1}};
}

TapeBlock romBlock(std::vector<u8> bytes, u32 pause) {
    TapeBlock block;
    // The flag is read before the bytes are moved away; an empty block counts as flag 0 and gets
    // the long pilot.
    block.pulses = romLeader(bytes.empty() ? 0 : bytes[0]);
    block.bytes = std::move(bytes);
    block.pause = pause;
    return block;
}

bool playsAsRom(const TapeBlock& block) {
    const TapeBlock rom;
    // The pause is not compared, so a block with another pause still qualifies.
    return block.tzx.empty() && block.holdsData() && block.pulses == romLeader(block.bytes[0]) &&
           block.zero == rom.zero && block.one == rom.one && block.lastByteBits == 8 && block.tail == 0;
}

namespace {

void playPulses(const std::vector<u16>& pulses, Edges& edges) {
    for (const u16 p : pulses) edges.edge(p);
}

void playData(const TapeBlock& block, Edges& edges) {
    for (std::size_t i = 0; i < block.bytes.size() && !edges.full(); ++i) {
        const bool last = i + 1 == block.bytes.size();
        // Just the last byte may be short: with lastByteBits 3, its top three bits are played.
        const int bits = last ? std::min<int>(std::max<int>(block.lastByteBits, 1), 8) : 8;
        for (int bit = 0; bit < bits; ++bit)
            playPulses((block.bytes[i] << bit) & 0x80 ? block.one : block.zero, edges);
    }
    if (block.tail != 0) edges.edge(block.tail);
}

}  // namespace

void playBlock(const TapeBlock& block, Edges& edges) {
    if (!block.tzx.empty()) {
        playTzxBlock(block.tzx, edges);
        return;
    }
    for (const PulseRun& run : block.pulses)
        for (u32 i = 0; i < run.count && !edges.full(); ++i) edges.edge(run.tstates);
    playData(block, edges);
    if (block.pause > 0) edges.pause(block.pause);
}

void playTape(std::span<const TapeBlock> blocks, PulseSink& sink) {
    Edges edges(sink);
    for (const TapeBlock& block : blocks) {
        if (edges.full()) break;
        playBlock(block, edges);
    }
    // Needed even when the loop broke off early, since the last pulse is handed on here.
    edges.finish();
}
