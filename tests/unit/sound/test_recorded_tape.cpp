// A tape read from its signal as a catalogue and as the words standard
// error gives: which blocks are damaged, which lines of a program the
// damage falls in, and takes of one tape made into one.
#include <gtest/gtest.h>

#include "signal_maker.h"
#include "sound/recorded_tape.h"
#include "sound/takes.h"

namespace {

using namespace signal_maker;

// A block as a decoder gives it, damaged in `doubtful` (block bytes, flag
// = byte 0) when `damage` is set.
DecodedBlock found(const std::vector<u8>& bytes, std::size_t number, std::string damage = {},
                   std::vector<ByteRange> doubtful = {}) {
    DecodedBlock b;
    b.bytes = bytes;
    b.recorded.number = number;
    b.recorded.atSeconds = 2.5 * static_cast<double>(number);
    b.recorded.damage = std::move(damage);
    b.doubtful = std::move(doubtful);
    return b;
}

// Lines 10 to 200, each of 36 bytes: line 10 is bytes 0-35 of the
// program, so bytes 1-36 of its data block.
const std::vector<u8> kBasic = remLines(10, 20, 30);
const std::vector<std::vector<u8>> kBlocks = programBlocks(kBasic, "reader");

TEST(RecordedTape, NamesTheLinesTheDoubtfulBytesFallIn) {
    struct Case {
        const char* what;
        std::vector<ByteRange> doubtful;
        std::vector<std::string> report;
    };
    const std::string at = "block 2 (at 5.0 s): damaged: pulses out of tolerance at bytes ";
    const Case cases[] = {
        {"one line", {{40, 41}}, {at + "40-41", "reader: line 20 may be damaged"}},
        {"a run across lines", {{36, 36}, {40, 110}}, {at + "36-110", "reader: lines 10-40 may be damaged"}},
        {"two runs", {{2, 2}, {150, 150}}, {at + "2-150", "reader: line 10 may be damaged", "reader: line 50 may be damaged"}},
        {"the checksum alone", {{kBlocks[1].size() - 1, kBlocks[1].size() - 1}}, {at + "721-721"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string damage = "pulses out of tolerance at bytes " + std::to_string(c.doubtful.front().first) + "-" +
                             std::to_string(c.doubtful.back().last);
        const Catalogue catalogue = recordedTapeCatalogue({found(kBlocks[0], 1), found(kBlocks[1], 2, damage, c.doubtful)});
        ASSERT_EQ(catalogue.entries.size(), 1u);
        EXPECT_EQ(catalogue.entries[0].program.basic, kBasic);
        ASSERT_EQ(catalogue.entries[0].recorded.size(), 2u);
        EXPECT_EQ(damageReport(catalogue), c.report);
    }
}

TEST(RecordedTape, VariablesAndWholeTapes) {
    std::vector<u8> saved = kBasic;
    saved.insert(saved.end(), {0x61, 0, 0, 1, 0, 0});  // a = 1
    std::vector<std::vector<u8>> blocks = programBlocks(saved, "vars");
    // The program's length in the header leaves the variables after it.
    blocks[0][16] = static_cast<u8>(kBasic.size() & 0xFF);
    blocks[0][17] = static_cast<u8>(kBasic.size() >> 8);
    blocks[0][18] = 0;
    blocks[0][18] = blockChecksum(std::span(blocks[0]).first(18));
    const std::size_t last = blocks[1].size() - 2;
    const Catalogue damaged = recordedTapeCatalogue({found(blocks[0], 1), found(blocks[1], 2, "pulses out of tolerance at bytes 724-724", {{last, last}})});
    EXPECT_EQ(damageReport(damaged).back(), "vars: variables may be damaged");
    EXPECT_EQ(damaged.entries[0].program.doubtful, (std::vector<ByteRange>{{last - 1, last - 1}}));
    const Catalogue whole = recordedTapeCatalogue({found(blocks[0], 1), found(blocks[1], 2)});
    EXPECT_TRUE(damageReport(whole).empty());
    EXPECT_TRUE(whole.entries[0].program.doubtful.empty());
}

TEST(RecordedTape, AHeaderWhoseDataIsLostIsListedAndADataBlockWithoutItsHeaderIsNamedByNumber) {
    const std::vector<std::vector<u8>> second = programBlocks(remLines(10, 2, 5), "second");
    const Catalogue catalogue = recordedTapeCatalogue({
        found(kBlocks[0], 1),
        found(second[0], 2, "checksum off", {{0, 18}}),
        found(second[1], 3, "checksum off", {{0, second[1].size() - 1}}),
    });
    ASSERT_EQ(catalogue.entries.size(), 3u);
    EXPECT_EQ(catalogue.entries[0].name, "reader    ");
    EXPECT_EQ(catalogue.entries[0].recorded.back().damage, "lost");
    EXPECT_EQ(catalogue.entries[2].type, '-');
    const std::vector<std::string> expected = {
        "reader: data block lost",
        "block 2 (at 5.0 s): damaged: checksum off",
        "block 3 (at 7.5 s): damaged: checksum off",
    };
    EXPECT_EQ(damageReport(catalogue), expected);
}

TEST(RecordedTape, ANameWithControlBytesIsShownSafely) {
    const std::vector<std::vector<u8>> blocks = programBlocks(kBasic, "a\x1b[2Jb");
    const Catalogue catalogue = recordedTapeCatalogue({found(blocks[0], 1), found(blocks[1], 2, "pulses out of tolerance at bytes 3-3", {{3, 3}})});
    EXPECT_EQ(damageReport(catalogue).back(), "a?[2Jb: line 10 may be damaged");
}

TEST(Takes, ABlockDamagedInOneTakeIsTakenFromTheOther) {
    const std::size_t n = kBlocks[1].size();
    const std::vector<DecodedBlock> first = {found(kBlocks[0], 1), found(kBlocks[1], 2, "cut off at byte 100")};
    const std::vector<DecodedBlock> second = {found(kBlocks[0], 1), found(kBlocks[1], 2)};
    const std::vector<DecodedBlock> merged = mergeTakes({first, second});
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_TRUE(merged[1].recorded.whole());
    EXPECT_EQ(merged[1].recorded.take, 2u);
    EXPECT_EQ(merged[0].recorded.take, 1u);
    // Damaged in both, in different bytes: put together.
    std::vector<u8> spoiltA = kBlocks[1], spoiltB = kBlocks[1];
    spoiltA[50] ^= 0x10;
    spoiltB[300] ^= 0x01;
    const std::vector<DecodedBlock> a = {found(kBlocks[0], 1), found(spoiltA, 2, "pulses out of tolerance at bytes 50-51", {{50, 51}})};
    const std::vector<DecodedBlock> b = {found(kBlocks[0], 1), found(spoiltB, 2, "pulses out of tolerance at bytes 300-300", {{300, 300}})};
    const std::vector<DecodedBlock> pieced = mergeTakes({a, b});
    EXPECT_EQ(pieced[1].bytes, kBlocks[1]);
    EXPECT_TRUE(pieced[1].recorded.whole());
    EXPECT_EQ(pieced[1].recorded.piecedFrom, (std::vector<std::size_t>{1, 2}));
    // Damaged in both in the same byte: still damaged, as the first take read it.
    const std::vector<DecodedBlock> c = {found(kBlocks[0], 1), found(spoiltB, 2, "pulses out of tolerance at bytes 50-50", {{50, 50}})};
    const std::vector<DecodedBlock> still = mergeTakes({a, c});
    EXPECT_FALSE(still[1].recorded.whole());
    EXPECT_EQ(still[1].bytes, spoiltA);
    EXPECT_LT(n, 1000u);
}

TEST(Takes, ARecordingThatHoldsTheTapeTwiceIsSplitWhereItsFirstHeaderComesAgain) {
    const std::vector<DecodedBlock> once = {found(kBlocks[0], 1), found(kBlocks[1], 2)};
    EXPECT_EQ(takesInOne(once).size(), 1u);
    const std::vector<DecodedBlock> twice = {found(kBlocks[0], 1), found(kBlocks[1], 2, "checksum off", {{0, 10}}),
                                             found(kBlocks[0], 3), found(kBlocks[1], 4)};
    const std::vector<std::vector<DecodedBlock>> takes = takesInOne(twice);
    ASSERT_EQ(takes.size(), 2u);
    const std::vector<DecodedBlock> merged = mergeTakes(takes);
    ASSERT_EQ(merged.size(), 2u);
    EXPECT_TRUE(merged[1].recorded.whole());
    EXPECT_EQ(merged[1].recorded.number, 2u) << "numbered as in the first take";
    EXPECT_EQ(merged[1].recorded.take, 2u);
}

}  // namespace
