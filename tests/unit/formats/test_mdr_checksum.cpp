// Microdrive checksums against answers worked by hand from the Interface 1's
// rule (the bytes' sum modulo 255, so 255 counts as 0), not from our own
// code, which also makes the fixtures: a rule shared by reader and fixture
// maker could be wrong in both. Each answer here differs from a sum modulo
// 256.
#include <gtest/gtest.h>

#include <vector>

#include "formats/mdr.h"

namespace {

struct ChecksumCase {
    const char* what;
    std::vector<u8> bytes;
    u8 expected;
};

TEST(MdrChecksum, KnownAnswers) {
    const ChecksumCase cases[] = {
        {"nothing", {}, 0x00},
        {"one byte below 255", {0xFE}, 0xFE},
        {"255 is 0", {0xFF}, 0x00},
        {"255 + 255 is 0", {0xFF, 0xFF}, 0x00},
        {"128 + 128 = 256 is 1", {0x80, 0x80}, 0x01},
        {"200 + 100 = 300 is 45", {0xC8, 0x64}, 0x2D},
        // A sector header: flag 1, sector 1, two unused bytes, "CART" and six
        // blanks: 1 + 1 + 67 + 65 + 82 + 84 + 6 * 32 = 492 = 255 + 237.
        {"sector header", {0x01, 0x01, 0x00, 0x00, 'C', 'A', 'R', 'T', ' ', ' ', ' ', ' ', ' ', ' '}, 0xED},
    };
    for (const ChecksumCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(mdrChecksum(c.bytes), c.expected);
    }
}

// One sector written out byte by byte, its three checksums worked by hand:
//   header  01 01 00 00 "CART      "            492 mod 255 = 237 = 0xED
//   record  06 00 0F 00 "hello     "            713 mod 255 = 203 = 0xCB
//           (flags: last record, has a header; 15 bytes of data)
//   data    00 0600 5CCB 0600 000A             317
//           00 0A 02 00 E2 0D (10 STOP)        251; 568 mod 255 = 58 = 0x3A
// then 497 zeros.
constexpr std::size_t kDataChecksumAt = 542;

std::vector<u8> handMadeCartridge() {
    std::vector<u8> mdr = {0x01, 0x01, 0x00, 0x00, 'C', 'A', 'R', 'T', ' ', ' ', ' ', ' ', ' ', ' ', 0xED,
                           0x06, 0x00, 0x0F, 0x00, 'h', 'e', 'l', 'l', 'o', ' ', ' ', ' ', ' ', ' ', 0xCB,
                           0x00, 0x06, 0x00, 0xCB, 0x5C, 0x06, 0x00, 0x0A, 0x00,
                           0x00, 0x0A, 0x02, 0x00, 0xE2, 0x0D};
    mdr.resize(kDataChecksumAt, 0x00);
    mdr.push_back(0x3A);
    mdr.push_back(0x00);  // the write-protect byte
    return mdr;
}

TEST(MdrChecksum, AHandMadeSectorReadsWhole) {
    const std::vector<u8> mdr = handMadeCartridge();
    ASSERT_EQ(mdr.size(), kMdrSectorSize + 1);
    ASSERT_TRUE(looksLikeMdr(mdr));
    const Catalogue cat = readMdr(mdr);
    EXPECT_EQ(cat.label, "CART");
    ASSERT_EQ(cat.entries.size(), 1u);
    const CatalogueEntry& e = cat.entries[0];
    EXPECT_EQ(e.name, "hello     ");
    EXPECT_EQ(e.type, 'B');
    EXPECT_EQ(e.startLine, 10);
    EXPECT_EQ(e.program.basic, (std::vector<u8>{0x00, 0x0A, 0x02, 0x00, 0xE2, 0x0D}));
    EXPECT_TRUE(e.note.empty()) << e.note;
}

// Each checksum one off: the header's makes no cartridge of it, the
// record's leaves the sector out, the data's is noted.
TEST(MdrChecksum, EachChecksumOneOffIsNoticed) {
    std::vector<u8> mdr = handMadeCartridge();
    mdr[14] = 0xEE;
    EXPECT_FALSE(looksLikeMdr(mdr));
    EXPECT_TRUE(readMdr(mdr).entries.empty());

    mdr = handMadeCartridge();
    mdr[29] = 0xCC;
    EXPECT_FALSE(looksLikeMdr(mdr));
    EXPECT_TRUE(readMdr(mdr).entries.empty());

    mdr = handMadeCartridge();
    mdr[kDataChecksumAt] = 0x3B;
    ASSERT_TRUE(looksLikeMdr(mdr));
    const Catalogue cat = readMdr(mdr);
    ASSERT_EQ(cat.entries.size(), 1u);
    EXPECT_EQ(cat.entries[0].note, "wrong checksum in a record");
}

}  // namespace
