// Tape blocks as pulses: the ROM's pilot, sync and bits; tones, sequences
// and recordings from TZX blocks made here from the format's layout; PZX
// pulses, data and pauses; and the WAV file's samples, every edge on the
// sample nearest its exact time however many pulses come before it.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cmath>

#include "container_helpers.h"
#include "formats/pzx.h"
#include "formats/tape.h"
#include "formats/tzx.h"
#include "sound/pulse_list.h"
#include "sound/tape_signal.h"
#include "sound/wav_file.h"

using namespace containers;

// Pulses as a failure shows them: "855", a silence "(3500)".
inline void PrintTo(const Pulse& pulse, std::ostream* os) {
    *os << (pulse.silence ? "(" : "") << pulse.tstates << (pulse.silence ? ")" : "");
}
inline void PrintTo(const PulseRun& run, std::ostream* os) { *os << run.tstates << "x" << run.count; }

namespace {

std::vector<Pulse> played(std::span<const TapeBlock> blocks) {
    PulseList list;
    playTape(blocks, list);
    return list.pulses;
}

Pulse p(double t) { return {t, false}; }
Pulse s(double t) { return {t, true}; }

// `n` pulses of `t`.
std::vector<Pulse> tone(double t, std::size_t n) { return std::vector<Pulse>(n, p(t)); }

std::vector<Pulse> join(std::initializer_list<std::vector<Pulse>> parts) {
    std::vector<Pulse> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// The two pulses of each bit of `bytes`, at the ROM's speed.
std::vector<Pulse> romBits(const std::vector<u8>& bytes) {
    std::vector<Pulse> bits;
    for (const u8 b : bytes)
        for (int i = 7; i >= 0; --i) {
            const double t = (b >> i) & 1 ? 1710 : 855;
            bits.push_back(p(t));
            bits.push_back(p(t));
        }
    return bits;
}

std::vector<u8> le(u32 value, std::size_t bytes) {
    std::vector<u8> out;
    for (std::size_t i = 0; i < bytes; ++i) out.push_back(static_cast<u8>(value >> (8 * i)));
    return out;
}

std::vector<u8> tzxFile(std::initializer_list<std::vector<u8>> blocks) {
    std::vector<u8> file = {'Z', 'X', 'T', 'a', 'p', 'e', '!', 0x1A, 1, 20};
    for (const auto& b : blocks) file.insert(file.end(), b.begin(), b.end());
    return file;
}

TEST(TapeSignal, RomBlockIsPilotSyncAndBits) {
    const std::vector<u8> header = {0x00, 0x03, 0x41};
    const std::vector<u8> data = {0xFF, 0x81};
    const std::vector<TapeBlock> blocks = {romBlock(header), romBlock(data, 0)};
    EXPECT_EQ(played(blocks), join({tone(2168, 8063), {p(667), p(735)}, romBits(header), {s(kOneSecond)},
                                     tone(2168, 3223), {p(667), p(735)}, romBits(data)}));
}

TEST(TapeSignal, TzxPulseBlocksPlayAsTheirLayoutSays) {
    // 0x12: 2168 x 4; 0x13: 300, 400, 500.
    const std::vector<u8> toneBlock = concat({{0x12}, le(2168, 2), le(4, 2)});
    const std::vector<u8> sequence = concat({{0x13, 3}, le(300, 2), le(400, 2), le(500, 2)});
    // 0x15: 100 T-states a sample, pause 2 ms, 4 bits of the last byte:
    // samples 1100 0111 1010 -> levels high 2, low 3, high 3, low 0... as
    // pulses between level changes.
    const std::vector<u8> direct = concat({{0x15}, le(100, 2), le(2, 2), {4}, le(2, 3), {0xC7, 0xA0}});
    // 0x18: CSW at 35,000 Hz (100 T-states a sample), RLE: runs 3, 5, then
    // a long one of 300 samples.
    const std::vector<u8> runs = {3, 5, 0, 44, 1, 0, 0};
    const std::vector<u8> csw = concat({{0x18}, le(10 + runs.size(), 4), le(0, 2), le(35000, 3), {1}, le(3, 4), runs});
    const Catalogue cat = tapeCatalogueOf(readTzx(tzxFile({toneBlock, sequence, direct, csw})));
    ASSERT_EQ(cat.tape.size(), 4u);
    // 1100 0111 1010 at 100 each: high 200, low 300, high 400, low 100, high
    // 100, low 100, then the pause. Seven edges before left the signal
    // high: the recording's first samples lengthen the sequence's last pulse.
    EXPECT_EQ(played(cat.tape), join({tone(2168, 4), {p(300), p(400)},
                                       {p(700), p(300), p(400), p(100), p(100), p(100), s(7000)},
                                       {p(300), p(500), p(30000)}}));
}

TEST(TapeSignal, TzxCswPackedWithZlib) {
    const std::vector<u8> runs = {7, 9, 11};
    std::vector<u8> packed(64);
    uLongf size = packed.size();
    ASSERT_EQ(compress2(packed.data(), &size, runs.data(), runs.size(), 9), Z_OK);
    packed.resize(size);
    const std::vector<u8> csw = concat({{0x18}, le(10 + packed.size(), 4), le(1, 2), le(35000, 3), {2}, le(3, 4), packed});
    const Catalogue cat = tapeCatalogueOf(readTzx(tzxFile({csw})));
    EXPECT_EQ(played(cat.tape), (std::vector<Pulse>{p(700), p(900), p(1100), s(3500)}));
}

TEST(TapeSignal, TzxGeneralisedDataPlaysItsSymbols) {
    // Pilot: symbol 0 = one pulse of 1000 (an edge), repeated 3 times, then
    // symbol 1 = 200, 300. Data: two symbols of two pulses (0: 400, 400;
    // 1: 800, 800), one bit each, the bits 1 0 1.
    const std::vector<u8> pilotTable = concat({{0}, le(1000, 2), le(0, 2), {0}, le(200, 2), le(300, 2)});
    const std::vector<u8> pilotStream = concat({{0}, le(3, 2), {1}, le(1, 2)});
    const std::vector<u8> dataTable = concat({{0}, le(400, 2), le(400, 2), {0}, le(800, 2), le(800, 2)});
    const std::vector<u8> body = concat({le(0, 2), le(2, 4), {2, 2}, le(3, 4), {2, 2}, pilotTable, pilotStream,
                                         dataTable, {0xA0}});
    const std::vector<u8> block = concat({{0x19}, le(static_cast<u32>(body.size()), 4), body});
    const Catalogue cat = tapeCatalogueOf(readTzx(tzxFile({block})));
    EXPECT_EQ(played(cat.tape), join({tone(1000, 3), {p(200), p(300)}, {p(800), p(800), p(400), p(400), p(800), p(800)}}));
}

// A PZX block: its tag and size, then `body`.
std::vector<u8> pzxBlock(const char* tag, const std::vector<u8>& body) {
    return concat({std::vector<u8>(tag, tag + 4), le(static_cast<u32>(body.size()), 4), body});
}

TEST(TapeSignal, PzxPulsesDataAndPauses) {
    // PULS: 2168 x 5 (a count, then the duration), 667, 735, a pulse of
    // 100,000 (32 bits, after a count of 1, as its first word would read
    // as a count), a pulse of no length (joining), 50. DATA: 12 bits
    // of 0x81 0xF0, bit pulses 855/855 and 1710/1710, tail 945. PAUS.
    const std::vector<u8> puls = concat({le(0x8005, 2), le(2168, 2), le(667, 2), le(735, 2), le(0x8001, 2), le(0x8001, 2),
                                         le(100000 & 0xFFFF, 2), le(0, 2), le(50, 2)});
    const std::vector<u8> data = concat({le(12, 4), le(945, 2), {2, 2}, le(855, 2), le(855, 2), le(1710, 2), le(1710, 2),
                                         {0x81, 0xF0}});
    const std::vector<u8> file = concat({pzxBlock("PZXT", {1, 0}), pzxBlock("PULS", puls), pzxBlock("DATA", data),
                                         pzxBlock("PAUS", le(35000, 4)), pzxBlock("BRWS", {'x', 0})});
    const TapeRead read = readPzx(file);
    ASSERT_EQ(read.blocks.size(), 1u);
    const TapeBlock& b = read.blocks[0];
    EXPECT_EQ(b.pulses, (std::vector<PulseRun>{{2168, 5}, {667, 1}, {735, 1}, {100050, 1}}));
    EXPECT_EQ(b.bytes, (std::vector<u8>{0x81, 0xF0}));
    EXPECT_EQ(b.lastByteBits, 4);
    EXPECT_EQ(b.tail, 945);
    EXPECT_EQ(b.pause, 35000u);
    const std::vector<Pulse> bits = romBits({0x81, 0xF0});
    EXPECT_EQ(played(read.blocks), join({tone(2168, 5), {p(667), p(735), p(100050)}, {bits.begin(), bits.end() - 8},
                                         {p(945), s(35000)}}));
    // Written and read again: the same block.
    EXPECT_EQ(readPzx(pzxOfTape(read.blocks)).blocks[0].bytes, b.bytes);
    EXPECT_EQ(played(readPzx(pzxOfTape(read.blocks)).blocks), played(read.blocks));
}

// Blocks of every kind a TZX writes: read again, each sounds as it did.
TEST(TapeSignal, TzxWrittenAndReadAgainSoundsTheSame) {
    TapeBlock turbo = romBlock({0xFF, 1, 2, 3}, 3500 * 20);
    turbo.pulses = {{1500, 2000}, {400, 1}, {450, 1}};
    turbo.zero = {500, 500};
    turbo.one = {1000, 1000};
    TapeBlock pure = turbo;
    pure.pulses.clear();
    pure.lastByteBits = 3;
    TapeBlock odd = pure;
    odd.zero = {300, 600, 300};
    odd.tail = 777;
    TapeBlock pulses;
    pulses.pulses = {{2168, 300}, {100, 1}, {200, 1}};
    pulses.pause = 3500 * 7;
    const std::vector<TapeBlock> blocks = {romBlock({0x00, 9, 9}), turbo, pure, odd, pulses};
    const std::vector<u8> tzx = tzxOfTape(blocks);
    const TapeRead read = readTzx(tzx);
    EXPECT_EQ(read.unknown, 0u);
    const std::vector<Pulse> before = played(blocks), after = played(read.blocks);
    for (std::size_t i = 0; i < std::min(before.size(), after.size()); ++i) ASSERT_EQ(after[i], before[i]) << "pulse " << i;
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(tzxOfTape(read.blocks), tzx);
    // A pulse longer than a TZX pulse holds (65,535 T-states) is a pause,
    // in whole milliseconds: 90,000 T-states are 26 ms.
    TapeBlock longPulse;
    longPulse.pulses = {{500, 1}, {90000, 1}};
    longPulse.pause = 0;
    EXPECT_EQ(played(readTzx(tzxOfTape({&longPulse, 1})).blocks), (std::vector<Pulse>{p(500), s(91000)}));
}

TEST(WavFile, EdgesFallOnTheNearestSampleOfTheirExactTime) {
    std::vector<TapeBlock> blocks(1);
    blocks[0].pulses = {{855, 1000}, {1710, 3}};
    blocks[0].pause = 0;
    for (const unsigned bits : {16u, 8u}) {
        SCOPED_TRACE(bits);
        const std::string wav = wavOfTape(blocks, WavLook{.bits = bits});
        const std::size_t bytes = bits / 8;
        ASSERT_GT(wav.size(), 44u);
        const auto sample = [&](std::size_t i) {
            const auto* at = reinterpret_cast<const u8*>(wav.data()) + 44 + i * bytes;
            return bits == 8 ? int{at[0]} - 128 : static_cast<int16_t>(at[0] | (at[1] << 8));
        };
        // Where the level changes, and where each edge belongs.
        std::vector<std::size_t> changes;
        for (std::size_t i = 1; i < (wav.size() - 44) / bytes; ++i)
            if ((sample(i) > 0) != (sample(i - 1) > 0) && sample(i) != 0) changes.push_back(i);
        std::vector<std::size_t> expected;
        double t = 0;
        for (int i = 0; i < 1003; ++i) {
            t += i < 1000 ? 855 : 1710;
            expected.push_back(static_cast<std::size_t>(std::llround(t * 44100 / 3.5e6)));
        }
        // (the last edge too, which ends the signal: a millisecond at the
        // level it leads to, then the silence)
        ASSERT_EQ(changes.size(), expected.size());
        for (std::size_t i = 0; i < changes.size(); ++i) ASSERT_EQ(changes[i], expected[i]) << "edge " << i;
    }
}

}  // namespace
