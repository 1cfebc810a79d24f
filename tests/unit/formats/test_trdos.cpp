// TR-DOS images and SCL files: catalogues, programs read by the HoBeta
// rules, and damaged images that still open as far as they go.
#include <gtest/gtest.h>

#include "container_helpers.h"
#include "formats/detect.h"
#include "formats/hobeta.h"
#include "formats/trdos.h"

using namespace containers;

namespace {

// Each test builds a TR-DOS image or SCL file, whole or damaged, opens it and checks the catalogue
// that comes back. The tests for garbage and false counts hand bytes straight to the readers; the
// others pass an option string to makeImage and mostly open the result with open(). Options for
// damage go in front of kThreeFiles, so the entries keep a fixed order: menu at 0, listing at 1,
// and the code file, which is no BASIC, at 2.
const char* const kThreeFiles = "-n menu -a 10 menu.raw -n listing listing.raw -n game -t C code.bin";

// A failed open is recorded without ending the test, and an empty catalogue is returned. Callers
// therefore check the number of entries with ASSERT_EQ before they index them, or a failure here
// would become a read past the vector's end.
Catalogue open(const std::string& path) {
    OpenResult r = openContainer(path);
    EXPECT_TRUE(r.catalogue.has_value()) << r.error;
    return r.catalogue.value_or(Catalogue{});
}

TEST(DiskImages, ProgramsAndTitlesAreThoseOfTheSameFileAsHoBeta) {
    const LoadedFile twin = loadHoBeta(fixtures().path("menu.hobeta").c_str());
    ASSERT_EQ(twin.status, LoadStatus::Ok);
    struct Case {
        const char* kind;
        const char* format;
        const char* label;
    };
    for (const Case& c : {Case{"trd", "TR-DOS image", "TESTDISK"}, Case{"scl", "SCL", ""}}) {
        const Catalogue cat = open(makeImage(c.kind, std::string("three.") + c.kind, std::string("-L TESTDISK ") + kThreeFiles));
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(cat.format, c.format);
        EXPECT_EQ(cat.label, c.label);
        EXPECT_TRUE(cat.warnings.empty());
        ASSERT_EQ(cat.entries.size(), 3u);
        const CatalogueEntry& menu = cat.entries[0];
        EXPECT_EQ(menu.name, "menu    ");
        EXPECT_EQ(menu.type, 'B');
        EXPECT_EQ(menu.startLine, 10);
        EXPECT_EQ(menu.programSize, fixtures().menu.size());
        EXPECT_EQ(menu.program.basic, fixtures().menu);
        EXPECT_EQ(menu.program.title, twin.program.title);
        EXPECT_EQ(cat.entries[1].program.basic, fixtures().listing);
        EXPECT_EQ(cat.entries[1].startLine, 0);
        EXPECT_EQ(cat.entries[2].type, 'C');
        EXPECT_FALSE(cat.entries[2].isBasic);
        EXPECT_EQ(cat.entries[2].totalSize, 300u);
        EXPECT_EQ(cat.program(2), nullptr);
        EXPECT_TRUE(menu.program.file.known);
    }
}

// The menu file takes sectors 16-17 (bytes 4096-4607), the listing 18-23
// (bytes 4608-6143), the code 24-25.
TEST(DiskImages, DamagedImagesOpenAsFarAsTheyGo) {
    const unsigned menu = static_cast<unsigned>(fixtures().menu.size());
    const unsigned listing = static_cast<unsigned>(fixtures().listing.size());
    struct Case {
        const char* what;
        std::string options;
        // Shorter than notes, as the code file has no size here. The BASIC files come first, so an
        // index into this vector is also the entry's index in the catalogue.
        std::vector<unsigned> programSizes;  // of the BASIC entries
        std::vector<std::string> notes;      // of every entry
        std::vector<std::string> warnings;
    };
    // 655104 is one 256-byte sector short of a full image and cuts only free space. At 5000 the
    // listing, which starts at 4608, keeps 392 bytes, and the code at 6144 has none. 2304 is nine
    // sectors, the catalogue and the disk information, so the entries stand without data. 40 holds
    // two 16-byte entries and half of a third, which is dropped.
    const Case cases[] = {
        {"full image", "", {menu, listing}, {"", "", ""}, {}},
        {"trimmed by one sector", "-s 655104", {menu, listing}, {"", "", ""}, {}},
        {"ends inside the second file", "-s 5000", {menu, 5000 - 4608}, {"", "data cut short", "no data in the file"}, {}},
        {"ends after the disk information", "-s 2304", {0, 0}, {"no data in the file", "no data in the file", "no data in the file"}, {}},
        {"ends inside the catalogue", "-s 40", {0, 0}, {"no data in the file", "no data in the file"}, {"image cut short"}},
        {"first file placed past the end", "-m 1:200:0", {0, listing}, {"no data in the file", "", ""}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Catalogue cat = open(makeImage("trd", "damaged.trd", c.options + " " + kThreeFiles));
        ASSERT_EQ(cat.entries.size(), c.notes.size());
        for (std::size_t i = 0; i < c.notes.size(); ++i) EXPECT_EQ(cat.entries[i].note, c.notes[i]) << i;
        for (std::size_t i = 0; i < c.programSizes.size(); ++i) {
            EXPECT_EQ(cat.entries[i].programSize, c.programSizes[i]) << i;
            EXPECT_EQ(cat.entries[i].program.basic.size(), c.programSizes[i]) << i;
        }
        EXPECT_EQ(cat.warnings, c.warnings);
        expectSafeTexts(cat);
    }
}

TEST(DiskImages, DeletedFilesAreListedMarkedAndOpen) {
    const Catalogue cat = open(makeImage("trd", "deleted.trd", std::string("-d 2 ") + kThreeFiles));
    ASSERT_EQ(cat.entries.size(), 3u);
    EXPECT_FALSE(cat.entries[0].deleted);
    EXPECT_TRUE(cat.entries[1].deleted);
    // TR-DOS marks a deleted file by overwriting the first byte of its name, so the "l" is lost,
    // while the data stays and can still be read.
    EXPECT_EQ(cat.entries[1].name, "?isting ");
    ASSERT_NE(cat.program(1), nullptr);
    EXPECT_EQ(cat.program(1)->basic, fixtures().listing);
    EXPECT_NE(formatCatalogue(cat).find("deleted"), std::string::npos);
}

TEST(DiskImages, NamesWithControlBytesAreShownSafely) {
    for (const char* kind : {"trd", "scl"}) {
        SCOPED_TRACE(kind);
        const Catalogue cat =
            open(makeImage(kind, std::string("names.") + kind, "-n '\\x07\\x0A\\x1B[2J\\x0D\\x08' menu.raw"));
        ASSERT_EQ(cat.entries.size(), 1u);
        EXPECT_EQ(cat.entries[0].name, "???[2J??");
        // Fourteen characters are the six of "NAME: " and the eight of the name. Unlike the
        // entry's name above, the title keeps the byte 1B and replaces the other four control
        // bytes.
        EXPECT_EQ(cat.entries[0].program.title.substr(0, 14), "NAME: ??\x1B[2J??");
        expectSafeTexts(cat);
    }
}

TEST(DiskImages, CatalogueOfGarbageNeverReadsOutside) {
    std::vector<u8> image(kTrdImageSize);
    // The fixed start value gives the same garbage on every run, so a failure can be repeated.
    // Bits 16 to 23 are taken because the lowest bits of such a generator repeat after a few
    // steps.
    u32 state = 12345;
    for (u8& b : image) {
        state = state * 1103515245 + 12345;
        b = static_cast<u8>(state >> 16);
    }
    struct Case {
        std::size_t size;
        const char* warning;
    };
    // 3000 bytes reach past the disk information, which ends by 2304, so its contents are what is
    // reported. 17 bytes end inside the catalogue, one byte into the second entry.
    for (const Case c : {Case{kTrdImageSize, "no valid TR-DOS disk information"},
                         Case{3000, "no valid TR-DOS disk information"}, Case{17, "image cut short"}}) {
        SCOPED_TRACE(c.size);
        const std::span<const u8> bytes(image.data(), c.size);
        const OpenResult r = openContainerBytes(bytes, "junk.trd", "junk.trd");
        ASSERT_TRUE(r.catalogue.has_value()) << r.error;
        EXPECT_EQ(r.catalogue->format, "TR-DOS image");
        EXPECT_EQ(r.catalogue->warnings, std::vector<std::string>{c.warning});
        expectSafeTexts(*r.catalogue);
    }
}

TEST(SclFiles, DamageIsAWarningAndTheFilesStillOpen) {
    // Measured because the checksum is the last four bytes: whole - 4 removes exactly the sum and
    // no data.
    const std::size_t whole = readFile(makeImage("scl", "whole.scl", kThreeFiles)).size();
    const unsigned listing = static_cast<unsigned>(fixtures().listing.size());
    struct Case {
        const char* what;
        std::string options;
        std::size_t entries;
        unsigned listingSize;
        std::vector<std::string> warnings;
    };
    // The third size is 9 bytes of signature and count, three entries of 14, the menu's two
    // sectors and 100 bytes of the listing: 663 in all. With 30 bytes, 21 follow the count, which
    // is one entry and half of the second.
    const Case cases[] = {
        {"wrong sum", "-x", 3, listing, {"wrong SCL checksum"}},
        {"sum missing", "-s " + std::to_string(whole - 4), 3, listing, {"SCL file cut short"}},
        {"ends inside the listing", "-s " + std::to_string(9 + 3 * 14 + 512 + 100), 3, 100, {"SCL file cut short"}},
        {"ends inside the entries", "-s 30", 1, 0, {"SCL file cut short"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Catalogue cat = open(makeImage("scl", "damaged.scl", c.options + " " + kThreeFiles));
        ASSERT_EQ(cat.entries.size(), c.entries);
        EXPECT_EQ(cat.warnings, c.warnings);
        if (c.entries > 1) {
            EXPECT_EQ(cat.entries[1].programSize, c.listingSize);
        }
        EXPECT_EQ(cat.entries[0].program.basic.size(), c.entries > 1 ? fixtures().menu.size() : 0u);
    }
}

TEST(SclFiles, CountsBeyondTheFile) {
    struct Case {
        const char* what;
        std::vector<u8> bytes;
        std::size_t entries;
    };
    // Eight name bytes, the type, two little-endian words of 6 and a count of 200 sectors, which
    // promises 51,200 bytes.
    const std::vector<u8> entry = {'b', 'o', 'o', 't', ' ', ' ', ' ', ' ', 'B', 6, 0, 6, 0, 200};
    const Case cases[] = {
        {"signature only", {'S', 'I', 'N', 'C', 'L', 'A', 'I', 'R'}, 0},
        {"no entries for the count", {'S', 'I', 'N', 'C', 'L', 'A', 'I', 'R', 255}, 0},
        {"one entry of 200 sectors and no data",
         concat({{'S', 'I', 'N', 'C', 'L', 'A', 'I', 'R', 1}, entry}), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Catalogue cat = readScl(c.bytes);
        EXPECT_EQ(cat.entries.size(), c.entries);
        EXPECT_EQ(cat.warnings, std::vector<std::string>{"SCL file cut short"});
        for (const CatalogueEntry& e : cat.entries) EXPECT_TRUE(e.program.basic.empty());
    }
}

}  // namespace
