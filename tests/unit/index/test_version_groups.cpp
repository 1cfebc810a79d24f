// Versions: the 70% of the smaller program's lines, groups around the
// program with the most lines, and what is never a version.
#include <gtest/gtest.h>

#include "index/dat_file.h"
#include "index/digests.h"
#include "index/version_groups.h"

namespace {

using archive::VersionInput;

// Lines 1..n, as hashes.
std::vector<std::uint64_t> lines(std::uint64_t from, std::uint64_t to) {
    std::vector<std::uint64_t> out;
    for (std::uint64_t h = from; h <= to; ++h) out.push_back(h);
    return out;
}

// Each group as "first:share,member:share,...".
std::vector<std::string> shown(const std::vector<VersionInput>& inputs) {
    std::vector<std::string> out;
    for (const auto& group : archive::versionGroups(inputs)) {
        std::string text;
        for (const auto& m : group) text += (text.empty() ? "" : ",") + std::to_string(m.program) + ":" + std::to_string(m.share);
        out.push_back(text);
    }
    return out;
}

struct Case {
    const char* what;
    std::vector<VersionInput> programs;
    std::vector<std::string> groups;
};

TEST(VersionGroups, Table) {
    auto changed = lines(1, 10);
    changed[4] = 99;
    auto withTwo = lines(30, 39);
    withTwo.push_back(2);
    auto twice = lines(1, 9);
    twice.push_back(1);
    const Case cases[] = {
        {"seven of ten shared is a version", {{0, lines(1, 10)}, {1, lines(4, 13)}}, {"0:100,1:70"}},
        {"six of ten is not", {{0, lines(1, 10)}, {1, lines(5, 14)}}, {}},
        {"the smaller one's lines count", {{0, lines(1, 20)}, {1, lines(1, 5)}}, {"0:100,1:100"}},
        {"one line changed", {{0, lines(1, 10)}, {1, changed}}, {"0:100,1:90"}},
        {"the same bytes in two BASICs are no versions", {{0, lines(1, 10)}, {0, lines(1, 10)}}, {}},
        {"a line twice counts twice", {{0, lines(1, 10)}, {1, twice}}, {"0:100,1:100"}},
        {"no lines, no version", {{0, {}}, {1, {}}}, {}},
        // The small program shares its lines with two that share little:
        // it joins the larger one's group, and the other stays alone.
        {"a small program chains nothing", {{0, lines(1, 20)}, {1, lines(2, 2)}, {2, withTwo}}, {"0:100,1:100"}},
        {"groups in the order of their first members",
         {{0, lines(50, 55)}, {1, lines(1, 10)}, {2, lines(50, 55)}, {3, lines(1, 10)}},
         {"0:100,2:100", "1:100,3:100"}},
    };
    for (const Case& c : cases) EXPECT_EQ(shown(c.programs), c.groups) << c.what;
}

TEST(Digests, KnownSums) {
    const std::string abc = "abc";
    const std::span<const u8> bytes(reinterpret_cast<const u8*>(abc.data()), abc.size());
    const archive::Digests d = archive::digestsOf(bytes);
    EXPECT_EQ(archive::hexOf(d.sha1), "a9993e364706816aba3e25717850c26c9cd0d89d");
    EXPECT_EQ(archive::hexOf(d.md5), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(d.crc32, 0x352441c2u);
    // Fed in pieces across the 64-byte blocks: the same sums.
    std::vector<u8> long_(1000);
    for (std::size_t i = 0; i < long_.size(); ++i) long_[i] = static_cast<u8>(i * 7);
    archive::DigestsOf pieces;
    for (std::size_t at = 0; at < long_.size(); at += 37)
        pieces.add(std::span(long_).subspan(at, std::min<std::size_t>(37, long_.size() - at)));
    const archive::Digests whole = archive::digestsOf(long_), fed = pieces.finish();
    EXPECT_EQ(whole.sha1, fed.sha1);
    EXPECT_EQ(whole.md5, fed.md5);
    EXPECT_EQ(whole.crc32, fed.crc32);
}

TEST(DatFile, GamesRomsAndEntities) {
    std::string error;
    const auto roms = archive::readDat(
        "<?xml version=\"1.0\"?><datafile><game name=\"A &amp; B &#233;\">"
        "<rom name=\"a.tap\" size=\"12\" crc=\"DEADBEEF\" md5=\"AB\" sha1=\"CD\"/></game>"
        "<game name='C'><rom name=\"c.tap\" size=\"x\"/></game></datafile>",
        error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(roms.size(), 2u);
    EXPECT_EQ(roms[0].game, "A & B \xC3\xA9");
    EXPECT_EQ(roms[0].size, 12);
    EXPECT_EQ(roms[0].crc32, 0xdeadbeefu);
    EXPECT_EQ(roms[0].md5, "ab");
    EXPECT_EQ(roms[0].sha1, "cd");
    EXPECT_EQ(roms[1].game, "C");
    EXPECT_FALSE(roms[1].size);
    archive::readDat("just text", error);
    EXPECT_NE(error, "");
}

}  // namespace
