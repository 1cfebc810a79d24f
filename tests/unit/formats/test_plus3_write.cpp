// A changed program written back into a +3 disk image: its blocks kept in
// order, freed or taken lowest first, its directory entries rewritten as
// CP/M would (EX, S2, RC; new entries in unused slots, surplus ones
// unused), the +3DOS header's kept bytes; refused when it cannot be done;
// nothing else of the image changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "container_helpers.h"
#include "disk_view.h"
#include "formats/cpc_dsk.h"
#include "formats/plus3_disk.h"
#include "formats/plus3_layout.h"
#include "formats/plus3_write.h"
#include "formats/plus3dos.h"

using namespace containers;

namespace {

// `program` written in place of entry `entry` as the disk's catalogue
// lists it.
ImageWriteResult writeInto(const std::vector<u8>& image, std::size_t entry, const Program& program) {
    const std::optional<DskImage> disk = readDsk(image);
    const Catalogue catalogue = disk ? readPlus3Disk(*disk) : Catalogue{};
    const CatalogueEntry listed = entry < catalogue.entries.size() ? catalogue.entries[entry] : CatalogueEntry{};
    return writeIntoPlus3Disk(image, entry, listed, program);
}

// A program of exactly `size` bytes: lines of REM and filler.
Program programOfSize(std::size_t size, u16 startLine = 0) {
    Program p;
    p.startLine = startLine;
    for (unsigned line = 1; p.basic.size() < size; ++line) {
        // Each line 4 bytes and a body (REM, filler, ENTER) of 2 at least.
        const std::size_t left = size - p.basic.size();
        const std::size_t body = left <= 204 ? left - 4 : left < 210 ? 100 : 200;
        p.basic.insert(p.basic.end(), {static_cast<u8>(line >> 8), static_cast<u8>(line & 0xFF),
                                       static_cast<u8>(body & 0xFF), static_cast<u8>(body >> 8), 0xEA});
        p.basic.insert(p.basic.end(), body - 2, static_cast<u8>('A' + line % 26));
        p.basic.push_back(0x0D);
    }
    return p;
}

Program programOf(const std::vector<u8>& basic, u16 startLine) {
    Program p;
    p.basic = basic;
    p.startLine = startLine;
    return p;
}

std::vector<std::size_t> range(std::size_t from, std::size_t to) {
    std::vector<std::size_t> r;
    for (std::size_t b = from; b <= to; ++b) r.push_back(b);
    return r;
}

std::vector<std::size_t> joined(std::vector<std::size_t> a, const std::vector<std::size_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const std::string kThree = "-n MENU.BAS -a 10 menu.raw -n LISTING.BAS listing.raw -n CODE -t C code.bin";

// menu.raw (342 bytes) takes 1 block of 1K (4 records), listing.raw (1500)
// 2 blocks (13 records), code.bin 1; on the 180K disk the data blocks start
// at 2, on the 2K-block 40-track one (-l d) too, on the 720K one (-l w) at 4.
TEST(Plus3Write, KeepsTheFilesBlocksFreesOrTakesThemAndChangesNothingElse) {
    const std::string big = writeFile("p17000.raw", programOfSize(17000).basic);
    const Program menu = programOf(fixtures().menu, 20);
    const Program listing = programOf(fixtures().listing, 0);
    struct Case {
        const char* what;
        std::string args;  // mkimage dsk
        std::size_t entry;
        Program program;
        std::vector<std::size_t> blocks;                     // the file's afterwards
        std::vector<std::pair<unsigned, unsigned>> extents;  // EX + 32 * S2, RC of each entry
        std::vector<std::size_t> slots;                      // its entries' directory slots
    };
    const Case cases[] = {
        {"same size, other autostart", kThree, 0, menu, {2}, {{0, 4}}, {0}},
        {"shrinks: its second block freed", kThree, 1, menu, {3}, {{0, 4}}, {1}},
        {"grows within its entry", kThree, 0, listing, {2, 6}, {{0, 13}}, {0}},
        {"grows across a new entry", kThree, 0, programOfSize(17000), joined({2}, range(6, 21)), {{0, 128}, {1, 6}}, {0, 3}},
        {"shrinks out of its second entry", "-n BIG.BAS " + big + " -n MENU.BAS menu.raw", 0, menu, {2}, {{0, 4}}, {0}},
        {"takes a deleted file's blocks", "-d 2 -n MENU.BAS menu.raw -n OLD.BAS listing.raw -n CODE -t C code.bin", 0,
         listing, {2, 3}, {{0, 13}}, {0}},
        {"2K blocks: one entry of two extents", "-l d " + kThree, 0, programOfSize(20000), joined({2}, range(5, 13)),
         {{1, 30}}, {0}},
        {"2K blocks: a second entry", "-l d " + kThree, 0, programOfSize(40000), joined({2}, range(5, 23)),
         {{1, 128}, {2, 58}}, {0, 3}},
        {"2K blocks numbered in 16 bits", "-l w " + kThree, 0, programOfSize(17000), joined({4}, range(7, 14)),
         {{0, 128}, {1, 6}}, {0, 3}},
        {"unformatted tracks past the files", "-l u " + kThree, 1, menu, {3}, {{0, 4}}, {1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<u8> image = readFile(makeImage("dsk", "write.dsk", c.args));
        const ImageWriteResult r = writeInto(image, c.entry, c.program);
        ASSERT_EQ(r.error, "");
        ASSERT_EQ(r.image.size(), image.size());
        const Catalogue before = readPlus3Disk(readDsk(image).value());
        const Catalogue after = readPlus3Disk(readDsk(r.image).value());
        ASSERT_EQ(after.entries.size(), before.entries.size());
        EXPECT_TRUE(after.warnings.empty());
        const CatalogueEntry& written = after.entries[c.entry];
        EXPECT_EQ(written.program.basic, c.program.basic);
        EXPECT_EQ(written.startLine, c.program.startLine);
        EXPECT_EQ(written.note, "");
        for (std::size_t i = 0; i < before.entries.size(); ++i)
            if (i != c.entry && !before.entries[i].deleted) {
                EXPECT_EQ(after.entries[i].program.basic, before.entries[i].program.basic);
                EXPECT_EQ(after.entries[i].code, before.entries[i].code);
            }

        const DiskView was(image), is(r.image);
        const FileOnDisk file = is.file(c.entry);
        EXPECT_EQ(file.blocks, c.blocks);
        EXPECT_EQ(file.extents, c.extents);
        EXPECT_EQ(file.slots, c.slots);
        // Only the file's blocks now and its entries, then and now, change;
        // an entry it no longer needs is unused throughout.
        std::set<std::size_t> slots(c.slots.begin(), c.slots.end());
        const std::vector<std::size_t> oldSlots = was.file(c.entry).slots;
        slots.insert(oldSlots.begin(), oldSlots.end());
        const std::set<std::size_t> allowed = is.offsets(r.image, file.blocks, slots);
        for (std::size_t i = 0; i < image.size(); ++i) {
            if (image[i] != r.image[i]) {
                ASSERT_TRUE(allowed.count(i)) << "byte " << i << " changed";
            }
        }
        for (const std::size_t slot : oldSlots) {
            if (std::find(c.slots.begin(), c.slots.end(), slot) != c.slots.end()) continue;
            for (std::size_t i = 0; i < p3fs::kEntrySize; ++i)
                EXPECT_EQ(is.directory.bytes[slot * p3fs::kEntrySize + i], 0xE5) << "slot " << slot;
        }
        // Behind the file: to the end of its last record 0x1A, or the old
        // filler where the file kept that record; then the last block as
        // it was (free space is not the file's to clear).
        std::vector<u8> blocks, blocksBefore;
        for (const std::size_t b : file.blocks) is.volume.readBlock(b, blocks);
        for (const std::size_t b : file.blocks) was.volume.readBlock(b, blocksBefore);
        const std::size_t size = kPlus3HeaderSize + c.program.basic.size();
        const std::size_t recordEnd = (size + 127) / 128 * 128;
        for (std::size_t i = size; i < blocks.size(); ++i)
            ASSERT_TRUE(blocks[i] == blocksBefore[i] || (i < recordEnd && blocks[i] == 0x1A)) << "at " << i;
    }
}

// The old header's issue, version and reserved bytes stay (the checksum
// made anew); so does CP/M 3's count of the last record's bytes, for the
// new length, in the last of the file's entries.
TEST(Plus3Write, KeepsTheOldHeadersOwnBytesAndTheLastRecordCount) {
    std::vector<u8> image = readFile(makeImage("dsk", "header.dsk", kThree));
    const DiskView view(image);
    const std::size_t header = static_cast<std::size_t>(view.volume.blockSectors(2)[0].data() - image.data());
    image[header + 9] = 2;
    image[header + 10] = 3;
    for (std::size_t i = 23; i < 127; ++i) image[header + i] = static_cast<u8>(i);
    u8 sum = 0;
    for (std::size_t i = 0; i < 127; ++i) sum = static_cast<u8>(sum + image[header + i]);
    image[header + 127] = sum;
    // What cpmtools stores in S1 of MENU.BAS's entry.
    image[view.slotAt(image, 0) + 13] = static_cast<u8>((kPlus3HeaderSize + fixtures().menu.size()) % 128);
    const Program longer = programOfSize(17000, 5);
    const ImageWriteResult r = writeInto(image, 0, longer);
    ASSERT_EQ(r.error, "");

    std::vector<u8> file;
    const DiskView after(r.image);
    const FileOnDisk written = after.file(0);
    for (const std::size_t b : written.blocks) after.volume.readBlock(b, file);
    file.resize(kPlus3HeaderSize + longer.basic.size());
    std::vector<u8> want = plus3dosOfProgram(longer);
    want[9] = 2;
    want[10] = 3;
    for (std::size_t i = 23; i < 127; ++i) want[i] = static_cast<u8>(i);
    want[127] = 0;
    for (std::size_t i = 0; i < 127; ++i) want[127] = static_cast<u8>(want[127] + want[i]);
    EXPECT_EQ(file, want);
    EXPECT_TRUE(plus3ChecksumOk(file));
    EXPECT_EQ(written.s1, (std::vector<u8>{0, (kPlus3HeaderSize + 17000) % 128}));
}

TEST(Plus3Write, RefusesWhatCannotBeWritten) {
    // Two 65000-byte and one 40000-byte code files leave 4 of the 180K
    // disk's 173 data blocks free; 63 code files behind MENU.BAS take every
    // directory entry.
    const std::string fill = writeFile("fill.bin", std::vector<u8>(65000, 0x55));
    const std::string part = writeFile("part.bin", std::vector<u8>(40000, 0x66));
    std::string crowded = "-n MENU.BAS menu.raw";
    for (int i = 0; i < 63; ++i) crowded += " -n C" + std::to_string(i) + " -t C code.bin";
    const Program menu = programOf(fixtures().menu, 10);
    Program cut = menu;
    cut.missing = MissingData{.have = 100, .want = 342, .other = {}};
    // LISTING.BAS's second block (in slot 1) made block 250, or its first.
    const auto pastTheDisk = [](std::vector<u8>& image) { image[DiskView(image).slotAt(image, 1) + 17] = 250; };
    const auto twice = [](std::vector<u8>& image) { image[DiskView(image).slotAt(image, 1) + 17] = 3; };
    struct Case {
        const char* what;
        std::string args;  // mkimage dsk
        std::size_t entry;
        Program program;
        const char* error;
        void (*patch)(std::vector<u8>&) = nullptr;
    };
    const Case cases[] = {
        {"deleted file", "-d 1 -n OLD.BAS menu.raw -n MINE.BAS listing.raw", 1, menu, "OLD.BAS is a deleted file"},
        {"code file", kThree, 2, menu, "CODE is not a BASIC file"},
        {"no such entry", kThree, 3, menu, "no catalogue entry #4"},
        {"read incomplete", kThree, 0, cut, "MENU.BAS was read incomplete: "},
        {"too few free blocks", "-n MENU.BAS menu.raw -n F1 -t C " + fill + " -n F2 -t C " + fill + " -n F3 -t C " + part, 0,
         programOfSize(5000), "no room on the disk for MENU.BAS: it needs 6 blocks, its file has 1 and the disk 4 free"},
        {"no free directory entry", crowded, 0, programOfSize(17000),
         "no room on the disk for MENU.BAS: it needs 2 directory entries, its file has 1 and the directory 0 free"},
        {"program too long for a header", kThree, 0, programOfSize(65536),
         "the program and its variables take 65,536 bytes; a +3DOS file holds at most 65,535 behind its header"},
        {"free blocks on unformatted tracks", "-l u " + kThree, 0, programOfSize(17000),
         "can't write MENU.BAS: the sectors of block 9 are missing or cut short in the image"},
        {"its own sector cut off", "-s 9000 " + kThree, 0, menu,
         "can't rewrite MENU.BAS: its blocks are missing or cut short in the image"},
        {"directory cut short", "-s 8000 " + kThree, 0, menu, "the disk's directory is missing or cut short in the image"},
        {"a block shared", "-b 2:2 -n A.BAS menu.raw -n B.BAS menu.raw", 0, menu,
         "can't rewrite A.BAS: its block 2 belongs to another file too"},
        {"a block past the disk", kThree, 1, menu,
         "can't rewrite LISTING.BAS: its directory entries name block 250, which is no data block of the disk",
         pastTheDisk},
        {"a block named twice", kThree, 1, menu, "can't rewrite LISTING.BAS: its directory entries name block 3 twice", twice},
        {"no layout CP/M writes", "-l wz " + kThree, 0, menu,
         "the disk's layout (715 blocks of 1024 bytes) is none CP/M writes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<u8> image = readFile(makeImage("dsk", "refuse.dsk", c.args));
        if (c.patch) c.patch(image);
        const ImageWriteResult r = writeInto(image, c.entry, c.program);
        EXPECT_EQ(r.error.substr(0, std::string(c.error).size()), c.error) << r.error;
        EXPECT_TRUE(r.image.empty());
    }
    const std::vector<u8> notDisk(4096, 0);
    EXPECT_EQ(writeInto(notDisk, 0, menu).error, "not a CPCEMU disk image");
}

}  // namespace
