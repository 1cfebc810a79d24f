// Tapes that would cost memory out of all proportion to what they show:
// empty blocks are passed over and counted, and no more than
// kMaxTapeBlocks blocks are read.
#include <gtest/gtest.h>

#include "container_helpers.h"
#include "formats/detect.h"
#include "formats/tape.h"

using namespace containers;

namespace {

const std::vector<u8> kProgram = {0x00, 0x0A, 0x02, 0x00, 0xFB, 0x0D};  // 10 CLS

Catalogue openTape(const std::vector<u8>& bytes, const char* name) {
    OpenResult r = openContainerBytes(bytes, name, name);
    EXPECT_TRUE(r.catalogue.has_value()) << r.error;
    return r.catalogue ? *r.catalogue : Catalogue{};
}

std::vector<u8> repeated(const std::vector<u8>& block, std::size_t times) {
    std::vector<u8> out;
    for (std::size_t i = 0; i < times; ++i) out.insert(out.end(), block.begin(), block.end());
    return out;
}

std::vector<u8> tzxOf(const std::vector<u8>& blocks) {
    return concat({{'Z', 'X', 'T', 'a', 'p', 'e', '!', 0x1A, 1, 20}, blocks});
}

// A TZX standard-speed block holding a .tap block (its length first).
std::vector<u8> tzxStandard(const std::vector<u8>& tap) { return concat({{0x10, 0, 0}, tap}); }

TEST(TapeLimits, EmptyBlocksArePassedOverAndCounted) {
    const std::vector<u8> header = tapBlock(0, tapeHeader(0, "prog", 6, 10, 6)), data = tapBlock(0xFF, kProgram);
    const std::vector<u8> empty = {0, 0}, flagOnly = {1, 0, 0xFF};
    struct Case {
        const char* name;
        std::vector<u8> file;
        std::size_t skipped;
    };
    const Case cases[] = {
        {"t.tap", concat({empty, flagOnly, header, data, empty}), 3},
        {"t.tzx", tzxOf(concat({tzxStandard(empty), tzxStandard(header), tzxStandard(data), tzxStandard(flagOnly)})), 2},
        {"z.tap", std::vector<u8>(100000, 0), 50000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Catalogue cat = openTape(c.file, c.name);
        const bool hasProgram = c.file.size() != 100000;
        ASSERT_EQ(cat.entries.size(), hasProgram ? 1u : 0u);
        if (hasProgram) {
            EXPECT_EQ(cat.entries[0].program.basic, kProgram);
        }
        ASSERT_FALSE(cat.warnings.empty());
        EXPECT_EQ(cat.warnings[0], "skipped " + std::to_string(c.skipped) + " empty blocks");
    }
}

TEST(TapeLimits, NoMoreBlocksThanTheCapAreRead) {
    const std::vector<u8> block = tapBlock(0xFF, {0x42});
    for (const char* name : {"t.tap", "t.tzx"}) {
        SCOPED_TRACE(name);
        const std::vector<u8> blocks = repeated(name[2] == 'a' ? block : tzxStandard(block), kMaxTapeBlocks + 2);
        const Catalogue cat = openTape(name[2] == 'a' ? blocks : tzxOf(blocks), name);
        EXPECT_EQ(cat.entries.size(), kMaxTapeBlocks);
        EXPECT_EQ(cat.warnings,
                  std::vector<std::string>{"read only the first " + std::to_string(kMaxTapeBlocks) + " blocks of the tape"});
    }
}

}  // namespace
