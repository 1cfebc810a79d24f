// TR-DOS disks in sector images (.fdi, .udi, Teledisk .td0 plain and
// packed), +D/DISCiPLE .mgt disks and microdrive .mdr cartridges: each
// opens by its content whatever its name, lists its files and gives its
// programs; damaged ones open as far as they go or say in one line why
// not.
#include <gtest/gtest.h>

#include "container_helpers.h"
#include "formats/detect.h"
#include "formats/hobeta.h"
#include "formats/lzhuf.h"
#include "formats/udi.h"

using namespace containers;

namespace {

const char* const kTwoFiles = "-n menu -a 10 menu.raw -n game -t C code.bin";

OpenResult openAs(const std::string& path, const std::string& name) {
    const std::vector<u8> bytes = readFile(path);
    return openContainerBytes(bytes, name, name);
}

Catalogue opened(const std::string& path, const std::string& name) {
    OpenResult r = openAs(path, name);
    EXPECT_TRUE(r.catalogue.has_value()) << r.error;
    return r.catalogue.value_or(Catalogue{});
}

TEST(SectorImages, TrDosDisksOpenWhateverTheirNameWithProgramsAsOnATrd) {
    const Catalogue trd = opened(makeImage("trd", "two.trd", kTwoFiles), "two.trd");
    ASSERT_EQ(trd.entries.size(), 2u);
    struct Case {
        const char* kind;
        const char* format;
    };
    for (const Case& c : {Case{"fdi", "FDI image"}, Case{"udi", "UDI image"}, Case{"td0", "Teledisk image"},
                          Case{"td0z", "Teledisk image"}}) {
        SCOPED_TRACE(c.kind);
        const std::string path = makeImage(c.kind, std::string("two.") + c.kind, std::string("-L SECTORS ") + kTwoFiles);
        for (const char* name : {"disk", "disk.fdi", "disk.td0", "disk.tap"}) {
            SCOPED_TRACE(name);
            const Catalogue cat = opened(path, name);
            EXPECT_EQ(cat.format, c.format);
            EXPECT_EQ(cat.label, "SECTORS");
            EXPECT_TRUE(cat.warnings.empty()) << cat.warnings.front();
            ASSERT_EQ(cat.entries.size(), 2u);
            EXPECT_EQ(cat.entries[0].program.basic, fixtures().menu);
            EXPECT_EQ(cat.entries[0].program.title, trd.entries[0].program.title);
            EXPECT_EQ(cat.entries[0].startLine, 10);
            EXPECT_EQ(cat.entries[1].type, 'C');
            EXPECT_EQ(cat.entries[1].totalSize, 300u);
        }
    }
}

TEST(SectorImages, CopyProtectedDisksSayInOneLineThatTheyHaveNoCatalogue) {
    for (const char* kind : {"fdi", "udi", "td0", "td0z"}) {
        SCOPED_TRACE(kind);
        const OpenResult r = openAs(makeImage(kind, std::string("protected.") + kind, std::string("-P ") + kTwoFiles), "game");
        EXPECT_FALSE(r.catalogue);
        EXPECT_EQ(r.error, "game has no TR-DOS catalogue: another DOS or copy-protected");
    }
}

// Damage the readers must survive: a view with a warning, or one line.
TEST(SectorImages, DamagedImagesOpenAsFarAsTheyGoOrSayWhy) {
    struct Case {
        const char* kind;
        const char* options;
        const char* name;
        const char* warning;  // nullptr: the error below instead
        const char* error;
    };
    const Case cases[] = {
        {"udi", "-x", "d.udi", "wrong UDI checksum", nullptr},
        {"td0", "-x", "d.td0", "wrong Teledisk header CRC", nullptr},
        {"td0", "-x", "d", nullptr, "d isn't HoBeta Basic file"},  // no CRC and no name: not recognised
        {"udi", "-s 10000", "d", "image cut short", nullptr},
        {"fdi", "-s 6000", "d", "image cut short", nullptr},
        {"td0", "-s 600", "d", "image cut short", nullptr},
        {"td0z", "-s 300", "d", "image cut short", nullptr},
        {"fdi", "-s 40", "d.fdi", nullptr, "d.fdi is a damaged FDI image"},
        {"fdi", "-s 10", "d.fdi", nullptr, "d.fdi is a damaged FDI image"},
        {"udi", "-s 30", "d", nullptr, "d has no sectors on its first track"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.options + " " + c.name);
        const OpenResult r = openAs(makeImage(c.kind, "damaged.img", std::string(c.options) + " " + kTwoFiles), c.name);
        if (c.warning == nullptr) {
            EXPECT_FALSE(r.catalogue);
            EXPECT_EQ(r.error, c.error);
            continue;
        }
        ASSERT_TRUE(r.catalogue) << r.error;
        EXPECT_NE(std::find(r.catalogue->warnings.begin(), r.catalogue->warnings.end(), c.warning), r.catalogue->warnings.end());
        expectSafeTexts(*r.catalogue);
    }
}

// The format's own CRC, not zlib's: the register is inverted around every
// byte and shifted with its top bit kept. Known answers, worked by hand
// from that definition; zlib's CRC-32 of "123456789" is 0xCBF43926.
TEST(SectorImages, UdiCrcIsTheFormatsOwn) {
    const auto crc = [](std::string_view text) {
        return udiCrc(std::span(reinterpret_cast<const u8*>(text.data()), text.size()));
    };
    EXPECT_EQ(crc(""), 0xFFFFFFFFu);
    EXPECT_EQ(crc("UDI!"), 0x138C9487u);
    EXPECT_EQ(crc("123456789"), 0x1628D64Du);
}

// Some emulators write .udi tracks of a kind of their own.
TEST(SectorImages, UdiTracksOfAnUnknownKindAreNamedInTheMessage) {
    std::vector<u8> udi = {'U', 'D', 'I', '!', 20, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x83, 0, 0, 0};
    const u32 crc = udiCrc(udi);
    for (int i = 0; i < 4; ++i) udi.push_back(static_cast<u8>(crc >> (8 * i)));
    const OpenResult r = openContainerBytes(udi, "x.udi", "x.udi");
    EXPECT_EQ(r.error, "x.udi has UDI tracks of type 83 from cylinder 0 on, a kind kelmot doesn't read");
}

TEST(SectorImages, TelediskUnpackingStopsAtItsLimitAndAtTheEndOfAnyInput) {
    EXPECT_TRUE(lzhuf::expand({}, 100).empty());
    const std::vector<u8> noise = {0xFF, 0x00, 0x13, 0x37, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_LE(lzhuf::expand(noise, 5).size(), 5u);
}

struct PlainCase {
    const char* kind;
    const char* format;
    const char* label;
};

TEST(PlusDAndMicrodrive, FilesListWithTheirHeadersAndProgramsOpenAsOnTape) {
    const Catalogue tape = opened(fixtures().path("menu.tap"), "menu.tap");
    ASSERT_FALSE(tape.entries.empty());
    for (const PlainCase& c : {PlainCase{"mgt", "+D/DISCiPLE disk", ""}, PlainCase{"mdr", "microdrive cartridge", "CART"}}) {
        SCOPED_TRACE(c.kind);
        const std::string path = makeImage(c.kind, std::string("two.") + c.kind, std::string("-L CART ") + kTwoFiles);
        for (const char* name : {"disk", "disk.mgt", "disk.mdr"}) {
            const Catalogue cat = opened(path, name);
            EXPECT_EQ(cat.format, c.format);
            EXPECT_EQ(cat.label, c.label);
            EXPECT_TRUE(cat.warnings.empty());
            ASSERT_EQ(cat.entries.size(), 2u);
            const CatalogueEntry& menu = cat.entries[c.kind == std::string("mdr") ? 1 : 0];  // CAT's name order
            EXPECT_EQ(menu.name, "menu      ");
            EXPECT_EQ(menu.type, 'B');
            EXPECT_EQ(menu.startLine, 10);
            EXPECT_EQ(menu.program.basic, fixtures().menu);
            EXPECT_EQ(menu.program.title, tape.entries[0].program.title);
            const CatalogueEntry& game = cat.entries[c.kind == std::string("mdr") ? 0 : 1];
            EXPECT_EQ(game.type, 'C');
            EXPECT_EQ(game.totalSize, 300u);
            EXPECT_TRUE(game.note.empty()) << game.note;
        }
    }
}

// Some tools dump a +D disk side 0 first, then side 1; the directory's
// tracks are then where a cylinder-at-a-time image has other data, and the
// first file's repeated header tells the order apart.
TEST(PlusDAndMicrodrive, ADiskDumpedASideAtATimeOpensToo) {
    const std::vector<u8> cylinders = readFile(makeImage("mgt", "two.mgt", kTwoFiles));
    ASSERT_EQ(cylinders.size(), 819200u);
    constexpr std::size_t kTrack = 5120;
    std::vector<u8> sides(cylinders.size());
    for (std::size_t cylinder = 0; cylinder < 80; ++cylinder)
        for (std::size_t side = 0; side < 2; ++side)
            std::copy_n(&cylinders[(cylinder * 2 + side) * kTrack], kTrack, &sides[(side * 80 + cylinder) * kTrack]);
    const OpenResult r = openContainerBytes(sides, "disk.img", "disk.img");
    ASSERT_TRUE(r.catalogue) << r.error;
    EXPECT_EQ(r.catalogue->format, "+D/DISCiPLE disk");
    EXPECT_TRUE(r.catalogue->warnings.empty());
    ASSERT_EQ(r.catalogue->entries.size(), 2u);
    EXPECT_EQ(r.catalogue->entries[0].program.basic, fixtures().menu);
    EXPECT_TRUE(r.catalogue->entries[1].note.empty()) << r.catalogue->entries[1].note;
}

// The listing fixture takes three sectors on a +D disk (from byte 40960 on)
// and three records on a cartridge, where it comes first.
TEST(PlusDAndMicrodrive, DamagedImagesOpenAsFarAsTheyGoOrSayWhy) {
    struct Case {
        const char* kind;
        const char* options;
        const char* name;
        const char* note;     // on the listing's entry; nullptr: not checked
        const char* warning;  // nullptr: none checked
        const char* error;    // instead of a catalogue
    };
    const Case cases[] = {
        {"mgt", "-s 41000", "d.mgt", "no data in the file", "image cut short", nullptr},
        {"mgt", "-s 41500", "d.mgt", "data cut short", "image cut short", nullptr},
        {"mgt", "-m 1:90:1", "d.mgt", nullptr, "damaged directory entries left out", nullptr},
        {"mgt", "-s 100", "d.mgt", nullptr, nullptr, "d.mgt holds no +D/DISCiPLE directory"},
        {"mdr", "-x", "d", "wrong checksum in a record", nullptr, nullptr},
        {"mdr", "-s 1200", "d.mdr", "records missing", "not a whole number of microdrive sectors", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.options);
        const std::string files = std::string(c.options) + " -n listing listing.raw " + kTwoFiles;
        const OpenResult r = openAs(makeImage(c.kind, "damaged.img", files), c.name);
        if (c.error != nullptr) {
            EXPECT_FALSE(r.catalogue);
            EXPECT_EQ(r.error, c.error);
            continue;
        }
        ASSERT_TRUE(r.catalogue) << r.error;
        expectSafeTexts(*r.catalogue);
        const auto& w = r.catalogue->warnings;
        if (c.warning != nullptr) {
            EXPECT_NE(std::find(w.begin(), w.end(), c.warning), w.end());
        }
        if (c.note == nullptr) continue;
        const auto listing = std::find_if(r.catalogue->entries.begin(), r.catalogue->entries.end(),
                                          [](const CatalogueEntry& e) { return e.name == "listing   "; });
        ASSERT_NE(listing, r.catalogue->entries.end());
        EXPECT_EQ(listing->note, c.note);
    }
}

}  // namespace
