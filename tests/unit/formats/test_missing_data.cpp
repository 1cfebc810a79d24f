// What a container says is missing of a file, in the words of the
// messages, and that a BASIC entry's program carries the same.
#include <gtest/gtest.h>

#include "container_helpers.h"
#include "formats/detect.h"
#include "formats/program.h"

using namespace containers;

namespace {

TEST(MissingData, SaysWhatIsMissing) {
    struct Case {
        MissingData missing;
        const char* text;
    };
    const Case cases[] = {
        {bytesMissing(0, 4226), "no data in the file"},
        {bytesMissing(1232, 4226), "data cut short: 1,232 of 4,226 bytes"},
        {bytesMissing(5, 999), "data cut short: 5 of 999 bytes"},
        {bytesMissing(999, 1000), "data cut short: 999 of 1,000 bytes"},
        {bytesMissing(65535, 1234567), "data cut short: 65,535 of 1,234,567 bytes"},
        {MissingData{.have = 12, .want = 0, .other = "records missing"}, "records missing"},
    };
    for (const Case& c : cases) EXPECT_EQ(describeMissing(c.missing), c.text);
}

// A size below a million as the messages write it: 1500 as "1,500".
std::string sizeText(std::size_t n) {
    if (n < 1000) return std::to_string(n);
    const std::string low = std::to_string(1000 + n % 1000).substr(1);
    return std::to_string(n / 1000) + "," + low;
}

std::string missingText(const CatalogueEntry& entry) { return entry.missing ? describeMissing(*entry.missing) : ""; }

// The menu file takes sectors 16-17 (bytes 4096-4607), the listing 18-23
// (bytes 4608-6143), the code 24-25; on tape the blocks follow each other.
TEST(MissingData, EachContainerSaysWhatItsEntriesLack) {
    const std::string listing = sizeText(fixtures().listing.size());
    const std::vector<u8> program = fixtures().menu;
    const std::string size = sizeText(program.size());
    // The data block with its last 10 bytes gone: the last one left is
    // taken for its checksum.
    std::vector<u8> cutBlock = tapBlock(0xFF, program);
    cutBlock.resize(cutBlock.size() - 10);
    cutBlock[0] = static_cast<u8>((cutBlock.size() - 2) & 0xFF);
    cutBlock[1] = static_cast<u8>((cutBlock.size() - 2) >> 8);
    struct Case {
        const char* what;
        std::string path;
        std::vector<std::string> missing;  // of every entry; "" when whole
    };
    const Case cases[] = {
        {"whole disk", makeImage("trd", "whole.trd", "-n menu menu.raw -n listing listing.raw -n game -t C code.bin"),
         {"", "", ""}},
        {"disk cut inside the listing",
         makeImage("trd", "inside.trd", "-s 5000 -n menu menu.raw -n listing listing.raw -n game -t C code.bin"),
         {"", "data cut short: 392 of " + listing + " bytes", "no data in the file"}},
        {"disk cut before the files", makeImage("trd", "before.trd", "-s 4096 -n menu menu.raw -n game -t C code.bin"),
         {"no data in the file", "no data in the file"}},
        {"tape data block cut short",
         writeFile("cut.tap", concat({tapBlock(0, tapeHeader(0, "prog", static_cast<unsigned>(program.size()), 10,
                                                             static_cast<unsigned>(program.size()))),
                                      cutBlock})),
         {"data cut short: " + sizeText(program.size() - 10) + " of " + size + " bytes"}},
        {"tape without data block",
         writeFile("lost.tap", tapBlock(0, tapeHeader(0, "lost", static_cast<unsigned>(program.size()), 10, 6))),
         {"no data block"}},
        {"+3DOS file cut short", makeImage("p3", "cut.p3", "-s 200 -n menu menu.raw"),
         {"data cut short: 72 of " + size + " bytes"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const OpenResult opened = openContainer(c.path);
        ASSERT_TRUE(opened.catalogue) << opened.error;
        const Catalogue& cat = *opened.catalogue;
        ASSERT_EQ(cat.entries.size(), c.missing.size());
        for (std::size_t i = 0; i < c.missing.size(); ++i) {
            EXPECT_EQ(missingText(cat.entries[i]), c.missing[i]) << i;
            if (cat.entries[i].isBasic) {
                EXPECT_EQ(cat.entries[i].program.missing, cat.entries[i].missing) << i;
            }
        }
    }
}

}  // namespace
