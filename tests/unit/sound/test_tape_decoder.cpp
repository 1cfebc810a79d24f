// The tape signal decoder on pulses made here: blocks read whole at any
// speed a tape runs, turbo blocks with their timings, and each kind of
// damage told in its words with the bytes not to be trusted.
#include <gtest/gtest.h>

#include "signal_maker.h"
#include "sound/tape_decoder.h"

namespace {

using namespace signal_maker;

// The blocks are taken from finish once the last pulse is in, so a recording that stops in the
// middle of its data still gives the block it had begun.
std::vector<DecodedBlock> decode(const std::vector<double>& pulses) {
    TapeDecoder decoder;
    play(pulses, decoder);
    return decoder.finish();
}

// The scale stretches the blocks' pulses but not the pause, which stays a second long at any
// speed. The pause is a single entry in the list and pulseOf counts it as one, so the two must
// change together.
std::vector<double> tapePulses(const std::vector<std::vector<u8>>& blocks, const BlockTimings& t = {}, double scale = 1) {
    std::vector<double> all;
    for (const std::vector<u8>& block : blocks) {
        const std::vector<double> p = blockPulses(block, t, scale);
        all.insert(all.end(), p.begin(), p.end());
        all.push_back(kTstatesPerSecond);  // a second's pause, as one long pulse
    }
    return all;
}

// Element 0 is the header block and element 1 the data block. The spoiling code below reaches up
// to byte 201 of the data block, so a shorter program would break those tests.
const std::vector<std::vector<u8>> kProgram = programBlocks(remLines(10, 20, 30), "reader");

// Where the pulses of byte `byte` of block `block` (flag = byte 0) start.
std::size_t pulseOf(const std::vector<std::vector<u8>>& blocks, std::size_t block, std::size_t byte) {
    std::size_t at = 0;
    for (std::size_t b = 0; b < block; ++b) at += blockPulses(blocks[b], {}).size() + 1;
    // A block of flag 0 has 8063 pilot pulses and others 3223, then come two sync pulses and 16
    // pulses a byte, two for each bit with the highest bit first. Byte 40 thus starts 640 pulses
    // after byte 0. The counts hold for the default timings, not for a turbo block with a pilot of
    // its own length.
    return at + (blocks[block][0] == 0 ? 8063 : 3223) + 2 + 16 * byte;
}

TEST(TapeDecoder, ReadsEveryBlockWholeAtTheSpeedsATapeRuns) {
    struct Case {
        const char* what;
        double scale;
    };
    for (const Case c : {Case{"the ROM's speed", 1.0}, Case{"10% slow", 1.1}, Case{"10% fast", 0.9}, Case{"6% fast", 0.94}}) {
        SCOPED_TRACE(c.what);
        const std::vector<DecodedBlock> blocks = decode(tapePulses(kProgram, {}, c.scale));
        ASSERT_EQ(blocks.size(), 2u);
        for (std::size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(blocks[i].bytes, kProgram[i]);
            EXPECT_TRUE(blocks[i].recorded.whole()) << blocks[i].recorded.damage;
            EXPECT_TRUE(blocks[i].doubtful.empty());
            EXPECT_EQ(blocks[i].recorded.number, i + 1);
            EXPECT_EQ(blocks[i].recorded.timings, "") << "a ROM block at a tape's speed is no turbo block";
        }
        EXPECT_NEAR(blocks[0].recorded.atSeconds, 1.0, 0.01);
        // The measured pilot keeps the tape's speed, about 2385 T-states at 10% slow, though the
        // timings text above stays empty.
        EXPECT_NEAR(blocks[0].timings.pilot, 2168 * c.scale, 5);
    }
}

TEST(TapeDecoder, FollowsSlowWow) {
    // The speed swings 3% either way twice a second.
    std::vector<double> pulses = tapePulses(kProgram);
    // This clock adds up the pulses before they are bent. The sine comes round once for every two
    // seconds of it, and a pilot pulse of 2168 moves between about 2103 and 2233.
    double t = 0;
    for (double& p : pulses) {
        t += p;
        p *= 1 + 0.03 * std::sin(2 * M_PI * t / kTstatesPerSecond / 2);
    }
    const std::vector<DecodedBlock> blocks = decode(pulses);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1].bytes, kProgram[1]);
    EXPECT_TRUE(blocks[1].recorded.whole()) << blocks[1].recorded.damage;
}

TEST(TapeDecoder, ReadsTurboBlocksAndReportsTheirTimings) {
    // Both blocks are played with these timings, so the data block has 2000 pilot pulses instead
    // of 3223, and the decoder must report that count exactly.
    const BlockTimings turbo{.pilot = 1400, .sync1 = 400, .sync2 = 420, .zero = 400, .one = 800, .pilotPulses = 2000};
    const std::vector<DecodedBlock> blocks = decode(tapePulses(kProgram, turbo));
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1].bytes, kProgram[1]);
    EXPECT_TRUE(blocks[1].recorded.whole());
    EXPECT_EQ(blocks[1].recorded.timings, "pilot 1400, sync 400/420, bits 400/800 T-states");
    EXPECT_EQ(blocks[1].timings.pilotPulses, 2000u);
}

TEST(TapeDecoder, HissThatSplitsPulsesDoesNoHarm) {
    std::vector<double> pulses = tapePulses(kProgram);
    // A spike inside a pilot pulse and inside a data pulse (the pulse
    // split in three), and an edge seen three times.
    for (const std::size_t at : {std::size_t{4000}, pulseOf(kProgram, 1, 40) + 1}) {
        // The three parts add up to the old pulse, so no time is gained or lost: 855 becomes 342,
        // 20 and 493. Each split adds two entries, so positions worked out from the unspoilt list
        // land slightly earlier afterwards, still inside the data.
        const double p = pulses[at];
        pulses[at] = p * 0.4;
        pulses.insert(pulses.begin() + static_cast<std::ptrdiff_t>(at) + 1, {20.0, p * 0.6 - 20});
    }
    const std::size_t edge = pulseOf(kProgram, 1, 90);
    // The 30 T-states taken here come back as two pulses of 15, so the edges after them keep their
    // times.
    pulses[edge] -= 30;
    pulses.insert(pulses.begin() + static_cast<std::ptrdiff_t>(edge) + 1, {15.0, 15.0});
    const std::vector<DecodedBlock> blocks = decode(pulses);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1].bytes, kProgram[1]);
    EXPECT_TRUE(blocks[1].recorded.whole()) << blocks[1].recorded.damage;
}

TEST(TapeDecoder, HissBetweenBlocksMakesNoBlocks) {
    std::vector<double> pulses;
    // The lengths run from 300 to 3199 in a fixed scattered order (300, 2419, 1638 and so on), the
    // same on each run. Many are as long as a real pilot or bit pulse, but they never settle into
    // a steady tone.
    for (int i = 0; i < 20000; ++i) pulses.push_back(300 + (i * 7919) % 2900);
    std::vector<double> tape = tapePulses(kProgram);
    pulses.insert(pulses.end(), tape.begin(), tape.end());
    const std::vector<DecodedBlock> blocks = decode(pulses);
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1].bytes, kProgram[1]);
}

// Each kind of damage, in the words scripts read, and the bytes it spoils.
TEST(TapeDecoder, TellsWhatWentWrongAndWhichBytes) {
    const std::size_t dataBytes = kProgram[1].size();
    struct Case {
        const char* what;
        // A plain function pointer, so the lambdas below capture nothing and find their place
        // through kProgram and pulseOf. Each expects the unspoilt list that tapePulses makes at
        // the default timings.
        void (*spoil)(std::vector<double>& pulses);
        std::string damage;
        std::vector<ByteRange> doubtful;
    };
    // In the first case 1710 + 855 - x swaps the two lengths, so one bit turns over with perfectly
    // good pulses. Nothing but the checksum can show it, and it can't say where, so the whole
    // block is doubtful.
    const Case cases[] = {
        {"a bit read wrong from clean pulses",
         [](std::vector<double>& p) { for (int i = 0; i < 2; ++i) p[pulseOf(kProgram, 1, 30) + 2 + i] = 1710 + 855 - p[pulseOf(kProgram, 1, 30) + 2 + i]; },
         "checksum off", {{0, dataBytes - 1}}},
        {"a bit whose halves disagree",
         [](std::vector<double>& p) {
             // Offset 4 is the first half of the byte's third bit, and 1282 lies midway between
             // the halves of a zero (855) and a one (1710).
             const std::size_t at = pulseOf(kProgram, 1, 100) + 4;
             const bool one = p[at] > 1282;
             // One half now looks like a zero and the other like a one. The pair's total also
             // crosses the midpoint of 2565: a one falls from 3420 to 2400, a zero rises from 1710
             // to 2600.
             p[at] = one ? 1000 : 1100;
             p[at + 1] = one ? 1400 : 1500;
         },
         "pulses out of tolerance at bytes 100-100", {{100, 100}}},
        {"a 5 ms dropout",
         [](std::vector<double>& p) {
             // Fourteen pulses are seven bits: the last five of byte 200 and the first two of byte
             // 201, hence the range expected. They become one long pulse of the same total length,
             // so what follows keeps its time and the decoder can find its place again.
             const std::size_t at = pulseOf(kProgram, 1, 200) + 6;
             double lost = 0;
             for (std::size_t i = at; i < at + 14; ++i) lost += p[i];
             p.erase(p.begin() + static_cast<std::ptrdiff_t>(at), p.begin() + static_cast<std::ptrdiff_t>(at + 14));
             p.insert(p.begin() + static_cast<std::ptrdiff_t>(at), lost);
         },
         "pulses out of tolerance at bytes 200-201", {{200, 201}}},
        {"the recording stopping in the data",
         [](std::vector<double>& p) { p.resize(pulseOf(kProgram, 1, 150) + 7); },
         "cut off at byte 150", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<double> pulses = tapePulses(kProgram);
        c.spoil(pulses);
        const std::vector<DecodedBlock> blocks = decode(pulses);
        ASSERT_EQ(blocks.size(), 2u);
        EXPECT_TRUE(blocks[0].recorded.whole());
        EXPECT_EQ(blocks[1].recorded.damage, c.damage);
        EXPECT_EQ(blocks[1].doubtful, c.doubtful);
        EXPECT_FALSE(blocks[1].recorded.whole());
        // What is not doubtful is right.
        for (std::size_t i = 0; i < std::min(blocks[1].bytes.size(), dataBytes); ++i) {
            // Ranges include both ends. The cut-off block has no doubtful range, so each byte it
            // did give is compared; in the checksum case the range covers the block and nothing
            // is.
            const bool doubtful = std::any_of(c.doubtful.begin(), c.doubtful.end(), [i](const ByteRange& r) { return r.first <= i && i <= r.last; });
            if (!doubtful) {
                ASSERT_EQ(blocks[1].bytes[i], kProgram[1][i]) << "byte " << i;
            }
        }
    }
}

TEST(TapeDecoder, ADropoutInABlockWithoutItsHeaderLosesTheRest) {
    // The data block is played alone, with no header before it and no pause after it.
    std::vector<double> pulses = blockPulses(kProgram[1], {});
    // This is the fourth pulse of byte 50. The 13 pulses removed from here are the rest of that
    // byte, and the 17000 put in their place is a fixed length, not their sum, so it does not tell
    // how many bits were lost.
    const std::size_t at = 3223 + 2 + 16 * 50 + 3;
    pulses.erase(pulses.begin() + static_cast<std::ptrdiff_t>(at), pulses.begin() + static_cast<std::ptrdiff_t>(at + 13));
    pulses.insert(pulses.begin() + static_cast<std::ptrdiff_t>(at), 17000.0);
    const std::vector<DecodedBlock> blocks = decode(pulses);
    ASSERT_EQ(blocks.size(), 1u);
    EXPECT_EQ(blocks[0].recorded.damage, "sync lost at byte 50");
    ASSERT_FALSE(blocks[0].doubtful.empty());
    EXPECT_EQ(blocks[0].doubtful.front().first, 50u);
    EXPECT_EQ(blocks[0].doubtful.back().last, blocks[0].bytes.size() - 1);
}

TEST(TapeDecoder, ABlockStartsAgainAfterADropoutInItsPilot) {
    std::vector<double> pulses = tapePulses(kProgram);
    TapeDecoder decoder;
    // Steps back from the data's first byte over two sync and 3223 pilot pulses to where the pilot
    // begins. The silence comes 2000 pulses in, which leaves 1223 for the block to start again on,
    // and the part before it must not count as a block.
    const std::size_t dataPilot = pulseOf(kProgram, 1, 0) - 3223 - 2;
    for (std::size_t i = 0; i < pulses.size(); ++i) {
        if (i == dataPilot + 2000) decoder.silence(0.005 * kTstatesPerSecond);
        decoder.pulse(pulses[i]);
    }
    const std::vector<DecodedBlock> blocks = decoder.finish();
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_EQ(blocks[1].bytes, kProgram[1]);
    EXPECT_TRUE(blocks[1].recorded.whole());
}

}  // namespace
