// A code file's start address in the catalogue: from a tape header's
// parameter 1, a TR-DOS entry's start field and a +3DOS header; programs
// keep their autostart line in the same column.
#include <gtest/gtest.h>

#include "container_helpers.h"
#include "formats/detect.h"

using namespace containers;

namespace {

TEST(CodeStart, TheStartColumnGivesACodeFilesAddress) {
    const std::vector<u8> tape = concat({tapBlock(0, tapeHeader(3, "screen", 2, 16384, 32768)), tapBlock(0xFF, {1, 2}),
                                         tapBlock(0, tapeHeader(0, "prog", 6, 10, 6)),
                                         tapBlock(0xFF, {0x00, 0x0A, 0x02, 0x00, 0xFB, 0x0D})});
    const OpenResult r = openContainerBytes(tape, "t.tap", "t.tap");
    ASSERT_TRUE(r.catalogue) << r.error;
    ASSERT_EQ(r.catalogue->entries.size(), 2u);
    EXPECT_EQ(r.catalogue->entries[0].codeStart, std::optional<u16>(16384));
    EXPECT_EQ(r.catalogue->entries[1].codeStart, std::nullopt);
    EXPECT_EQ(formatCatalogue(*r.catalogue),
              "tape, 2 files\n"
              "#   Name        Type  Program  Size  Start\n"
              "#1  screen      C                 2  16384\n"
              "#2  prog        B           6     6     10\n");
}

TEST(CodeStart, DisksAndPlus3FilesGiveIt) {
    for (const char* kind : {"trd", "p3"}) {
        SCOPED_TRACE(kind);
        const std::string path = makeImage(kind, std::string("code.") + kind, "-n code -t C code.bin");
        const OpenResult r = openContainerBytes(readFile(path), path, path);
        ASSERT_TRUE(r.catalogue) << r.error;
        ASSERT_EQ(r.catalogue->entries.size(), 1u);
        EXPECT_EQ(r.catalogue->entries[0].codeStart, std::optional<u16>(32768));
    }
}

}  // namespace
