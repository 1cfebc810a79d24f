// A changed program written back into a TR-DOS disk image: in its own
// sectors when it fits, growing into the free sectors when it is the last
// file, refused otherwise; nothing else of the image changes.
#include <gtest/gtest.h>

#include <set>

#include "container_helpers.h"
#include "formats/trdos.h"
#include "formats/trdos_write.h"

using namespace containers;

namespace {

// Writes a program into one entry of a disk image with writeIntoTrd and compares the image before
// and after, byte by byte and as readTrd reads it. A program that fits stays in the sectors its
// file already has, even when it needs fewer; a larger one is accepted for the last file if the
// disk has enough free sectors, and refused otherwise. A refusal must give its message and an
// empty image. programOfBytes makes the program to write from bare bytes, where a start line of 0
// means no autostart.
Program programOfBytes(const std::vector<u8>& basic, u16 startLine) {
    Program p;
    p.basic = basic;
    p.startLine = startLine;
    return p;
}

// The offsets where `after` differs from `before` (bytes beyond `before`
// count as differing from zero).
std::set<std::size_t> changedOffsets(const std::vector<u8>& before, const std::vector<u8>& after) {
    std::set<std::size_t> changed;
    for (std::size_t i = 0; i < after.size(); ++i)
        if ((i < before.size() ? before[i] : 0) != after[i]) changed.insert(i);
    return changed;
}

// The menu file takes sectors 16-17 (bytes 4096-4607), the listing 18-23,
// the code 24-25; in the second image the code comes first (16-17) and
// the menu last (18-19).
TEST(TrdWrite, WritesInPlaceOrGrowsTheLastFileAndChangesNothingElse) {
    const std::vector<u8> three =
        readFile(makeImage("trd", "write_three.trd", "-n menu -a 10 menu.raw -n listing listing.raw -n game -t C code.bin"));
    const std::vector<u8> menuLast = readFile(makeImage("trd", "write_last.trd", "-n game -t C code.bin -n menu -a 10 menu.raw"));
    const std::vector<u8>& menu = fixtures().menu;
    const std::vector<u8>& listing = fixtures().listing;
    // Four bytes of line header and one of text: the writer is expected to store such a fragment
    // as it is.
    const std::vector<u8> shorter(menu.begin(), menu.begin() + 5);
    struct Case {
        const char* what;
        // Points at the images above instead of copying a whole disk into each case, so they must
        // outlive the cases.
        const std::vector<u8>* image;
        std::size_t entry;
        Program program;
        std::size_t firstSector, sectors;  // where the file is afterwards
        bool grows;
    };
    // The two numbers are the file's first sector and its sector count after the write. A smaller
    // program leaves the count at 6, since the file after it doesn't move; the last file goes from
    // 2 sectors to 6.
    const Case cases[] = {
        {"same size, other autostart", &three, 0, programOfBytes(menu, 20), 16, 2, false},
        {"shorter, no autostart", &three, 1, programOfBytes(shorter, 0), 18, 6, false},
        {"middle file, smaller program", &three, 1, programOfBytes(menu, 10), 18, 6, false},
        {"last file grows", &menuLast, 1, programOfBytes(listing, 30), 18, 6, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ImageWriteResult r = writeIntoTrd(*c.image, c.entry, c.program);
        ASSERT_EQ(r.error, "");
        const Catalogue before = readTrd(*c.image);
        const Catalogue after = readTrd(r.image);
        ASSERT_EQ(after.entries.size(), before.entries.size());
        EXPECT_TRUE(after.warnings.empty());
        EXPECT_EQ(after.entries[c.entry].program.basic, c.program.basic);
        EXPECT_EQ(after.entries[c.entry].startLine, c.program.startLine);
        for (std::size_t i = 0; i < before.entries.size(); ++i)
            if (i != c.entry) {
                EXPECT_EQ(after.entries[i].program.basic, before.entries[i].program.basic);
                EXPECT_EQ(after.entries[i].code, before.entries[i].code);
            }
        // Only the file's sectors, its entry's sizes (and sector count) and,
        // when it grew, the disk's free space may differ.
        const std::size_t entryAt = c.entry * kTrdEntrySize;
        for (const std::size_t at : changedOffsets(*c.image, r.image)) {
            const bool inFile = at >= c.firstSector * kTrdSectorSize && at < (c.firstSector + c.sectors) * kTrdSectorSize;
            // Bytes 9 to 12 of an entry are its two size words. Byte 13, the sector count, may
            // change only when the file grew. The autostart line has no field here: TR-DOS keeps
            // it behind the program's data, so a new one shows up in the file's sectors.
            const bool inSizes = at >= entryAt + 9 && at < entryAt + (c.grows ? 14 : 13);
            const bool inFree = c.grows && (at == kTrdInfoOffset + kTrdInfoFirstFreeSector ||
                                            at == kTrdInfoOffset + kTrdInfoFirstFreeTrack ||
                                            at == kTrdInfoOffset + kTrdInfoFreeSectors ||
                                            at == kTrdInfoOffset + kTrdInfoFreeSectors + 1);
            EXPECT_TRUE(inFile || inSizes || inFree) << "byte " << at << " changed";
        }
        EXPECT_EQ(r.image[entryAt + kTrdEntrySectors], c.sectors);
        if (c.grows) {
            const u8* info = r.image.data() + kTrdInfoOffset;
            // The first free sector moves to just behind the grown file: 18 + 6 = 24, stored as
            // track 1, sector 8.
            EXPECT_EQ(info[kTrdInfoFirstFreeTrack] * 16 + info[kTrdInfoFirstFreeSector], c.firstSector + c.sectors);
            const u8* was = c.image->data() + kTrdInfoOffset;
            // The free count is a little-endian word and drops by the sectors added, 6 - 2 = 4,
            // not by the file's new size.
            EXPECT_EQ(info[kTrdInfoFreeSectors] + 256 * info[kTrdInfoFreeSectors + 1],
                      was[kTrdInfoFreeSectors] + 256 * was[kTrdInfoFreeSectors + 1] - 4);
        }
    }
}

TEST(TrdWrite, RefusesWhatDoesNotFitOrIsNoBasicFile) {
    const std::vector<u8> three =
        readFile(makeImage("trd", "refuse_three.trd", "-n menu -a 10 menu.raw -n listing listing.raw -n game -t C code.bin"));
    std::vector<u8> full = readFile(makeImage("trd", "refuse_full.trd", "-n game -t C code.bin -n menu -a 10 menu.raw"));
    full[kTrdInfoOffset + kTrdInfoFreeSectors] = 3;  // the listing needs 4 more
    full[kTrdInfoOffset + kTrdInfoFreeSectors + 1] = 0;
    const Program listing = programOfBytes(fixtures().listing, 0);
    struct Case {
        const char* what;
        const std::vector<u8>* image;
        std::size_t entry;
        const char* error;
    };
    // The same listing is offered to each entry. In the second case it needs four more sectors and
    // the disk has three, so it fails by one. Entries are counted from 0 in the call but from 1 in
    // the message, so index 3 is reported as #4.
    const Case cases[] = {
        {"another file follows", &three, 0,
         "no room on the disk for menu    : it needs 6 sectors, its file has 2 and another file follows it"},
        {"too few free sectors", &full, 1, "no room on the disk for menu    : it needs 6 sectors, its file has 2 and the disk 3 free"},
        {"code file", &three, 2, "game     is not a BASIC file"},
        {"no such entry", &three, 3, "no catalogue entry #4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ImageWriteResult r = writeIntoTrd(*c.image, c.entry, listing);
        EXPECT_EQ(r.error, c.error);
        EXPECT_TRUE(r.image.empty());
    }
    // The listing would fit its own file, so the mark for missing data alone must cause this
    // refusal. Only the start of the message is compared, as rfind with position 0 matches nowhere
    // else.
    Program cut = listing;
    cut.missing = MissingData{.have = 100, .want = 200, .other = {}};
    EXPECT_EQ(writeIntoTrd(three, 1, cut).error.rfind("listing  was read incomplete: ", 0), 0u)
        << writeIntoTrd(three, 1, cut).error;
    // Long enough to reach past the disk information, but all zeros there.
    const std::vector<u8> notDisk(4096, 0);
    EXPECT_EQ(writeIntoTrd(notDisk, 0, listing).error, "not a TR-DOS disk image");
}

}  // namespace
