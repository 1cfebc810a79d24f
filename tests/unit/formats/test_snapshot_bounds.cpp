// How short a snapshot may be before any reader sees it: each format's
// header (and for the formats of fixed layout, 48K of memory), and a .z80
// file that ends inside a memory block's header is read without it.
#include <gtest/gtest.h>

#include <libspectrum.h>

#include "formats/snapshot_bounds.h"

namespace {

// A .z80 file of a later version: PC 0 in the first header, the second
// header's length, that header, then `tail`.
std::vector<u8> laterZ80(unsigned extra, const std::vector<u8>& tail) {
    std::vector<u8> file(32 + extra, 0);
    file[30] = static_cast<u8>(extra);
    file.insert(file.end(), tail.begin(), tail.end());
    return file;
}

std::vector<u8> firstBytes(std::vector<u8> file, std::size_t size) {
    file.resize(size);
    return file;
}

std::vector<u8> v1Z80(std::size_t size) {
    std::vector<u8> file(size, 0);
    if (size > 7) file[7] = 0x80;  // PC 0x8000: version 1
    return file;
}

TEST(SnapshotBounds, ShortFilesAreRefusedAndCutBlockHeadersLeftOut) {
    struct Case {
        const char* what;
        int type;
        std::vector<u8> file;
        std::string refusal;
        std::size_t usable;
    };
    const std::vector<u8> block = {0x02, 0x00, 0x08, 0xAA, 0xBB};  // page 5, two bytes
    const Case cases[] = {
        {"empty .z80", LIBSPECTRUM_ID_SNAPSHOT_Z80, {}, "too short for a .z80 snapshot: 0 bytes", 0},
        {"version 1 header cut", LIBSPECTRUM_ID_SNAPSHOT_Z80, v1Z80(29), "too short for a .z80 snapshot: 29 bytes", 0},
        {"version 1 header alone", LIBSPECTRUM_ID_SNAPSHOT_Z80, v1Z80(30), "", 30},
        {"PC 0 and no length", LIBSPECTRUM_ID_SNAPSHOT_Z80, std::vector<u8>(31, 0), "too short for a .z80 snapshot: 31 bytes", 0},
        {"version 2 header cut", LIBSPECTRUM_ID_SNAPSHOT_Z80, firstBytes(laterZ80(23, {}), 54),
         "too short for a .z80 snapshot: 54 bytes", 0},
        {"version 2 header, no memory", LIBSPECTRUM_ID_SNAPSHOT_Z80, laterZ80(23, {}), "too short for a .z80 snapshot: 55 bytes", 0},
        {"version 3 header and a block", LIBSPECTRUM_ID_SNAPSHOT_Z80, laterZ80(54, block), "", 86 + 5},
        {"ends inside a block header", LIBSPECTRUM_ID_SNAPSHOT_Z80, laterZ80(55, {0x02, 0x00, 0x08, 0xAA, 0xBB, 0x10, 0x00}), "", 87 + 5},
        {"a block running past the end", LIBSPECTRUM_ID_SNAPSHOT_Z80, laterZ80(23, {0xFF, 0xFF, 0x08, 0x00}), "", 59},
        {".sna under 48K", LIBSPECTRUM_ID_SNAPSHOT_SNA, std::vector<u8>(49178, 0), "too short for a .sna snapshot: 49178 bytes", 0},
        {".sna of 48K", LIBSPECTRUM_ID_SNAPSHOT_SNA, std::vector<u8>(49179, 0), "", 49179},
        {".snp under 48K", LIBSPECTRUM_ID_SNAPSHOT_SNP, std::vector<u8>(49182, 0), "too short for a .snp snapshot: 49182 bytes", 0},
        {".szx signature alone", LIBSPECTRUM_ID_SNAPSHOT_SZX, {'Z', 'X', 'S', 'T'}, "too short for a .szx snapshot: 4 bytes", 0},
        {".sp header cut", LIBSPECTRUM_ID_SNAPSHOT_SP, {'S', 'P', 0, 0}, "too short for a .sp snapshot: 4 bytes", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SnapshotBounds bounds = snapshotBounds(c.file, c.type);
        EXPECT_EQ(bounds.refusal, c.refusal);
        EXPECT_EQ(bounds.usable, c.usable);
    }
}

}  // namespace
