// +3DOS files and +3 disk images (CPCEMU .dsk) built by mkimage: programs
// read from both, the disk layouts real images come in, directories with
// several extents, user numbers and deleted files, damaged images, and the
// 128K keywords for programs from a +3.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "container_helpers.h"
#include "formats/detect.h"
#include "formats/plus3dos.h"

using namespace containers;

namespace {

OpenResult openFile(const std::string& path, OpenOptions options = {}) { return openContainer(path, options); }

Catalogue open(const std::string& path) {
    OpenResult r = openFile(path);
    EXPECT_TRUE(r.catalogue.has_value()) << r.error;
    return r.catalogue.value_or(Catalogue{});
}

// A program of about 17K (past one 16K extent) as zmakebas makes it.
const std::vector<u8>& bigProgram() {
    static const std::vector<u8> made = [] {
        std::string text;
        for (int line = 1; line <= 400; ++line)
            text += std::to_string(line) + " REM " + std::string(36, static_cast<char>('A' + line % 26)) + "\n";
        return zmakebasProgram("big", text);
    }();
    return made;
}

std::string bigPath() { return writeFile("big.raw", bigProgram()); }

TEST(Plus3Files, ProgramsAndOtherTypesOpenByTheirHeader) {
    const Catalogue program = open(makeImage("p3", "menu.p3", "-n menu -a 10 menu.raw"));
    EXPECT_EQ(program.format, "+3DOS file");
    ASSERT_EQ(program.entries.size(), 1u);
    const CatalogueEntry& e = program.entries[0];
    EXPECT_EQ(e.name, "menu.p3");
    EXPECT_EQ(e.type, 'B');
    EXPECT_EQ(e.program.basic, fixtures().menu);
    EXPECT_EQ(e.startLine, 10);
    EXPECT_EQ(e.program.title.rfind("+3DOS: menu.p3", 0), 0u) << e.program.title;
    EXPECT_NE(e.program.title.find("START LINE: 10"), std::string::npos);
    EXPECT_NE(e.program.title.find("[128K]"), std::string::npos);
    EXPECT_EQ(e.program.dialect, &spectrum128());
    EXPECT_TRUE(program.warnings.empty());

    struct Case {
        const char* type;
        char letter;
        const char* note;
    };
    for (const Case& c : {Case{"C", 'C', "code"}, Case{"N", 'N', "number array"}, Case{"S", 'S', "character array"},
                          Case{"4", '?', "NextBASIC type 4 (not BASIC)"}}) {
        SCOPED_TRACE(c.type);
        const Catalogue cat = open(makeImage("p3", "other", std::string("-t ") + c.type + " code.bin"));
        ASSERT_EQ(cat.entries.size(), 1u);
        EXPECT_FALSE(cat.entries[0].isBasic);
        EXPECT_EQ(cat.entries[0].type, c.letter);
        EXPECT_EQ(cat.entries[0].totalSize, 300u);
        EXPECT_EQ(cat.entries[0].note, c.note);
    }
    // A type of the Next's own keeps other things than a length in the
    // BASIC header's bytes: its length is the file's, less the header.
    std::vector<u8> next = readFile(makeImage("p3", "type4", "-t 4 code.bin"));
    next[16] = 0x41;  // 20,545
    next[17] = 0x50;
    next[127] = 0;
    for (std::size_t i = 0; i < 127; ++i) next[127] = static_cast<u8>(next[127] + next[i]);
    const Catalogue type4 = open(writeFile("type4.p3", next));
    EXPECT_EQ(type4.entries.at(0).totalSize, 300u);
    EXPECT_EQ(type4.entries[0].note, "NextBASIC type 4 (not BASIC)");
}

// Loose files are often padded to whole 128-byte records, or cut short.
TEST(Plus3Files, PaddingIsIgnoredAndMissingDataNoted) {
    std::vector<u8> file = readFile(makeImage("p3", "padded", "-n menu menu.raw"));
    const std::size_t whole = file.size();
    file.resize((whole + 127) / 128 * 128 + 128, 0x1A);
    Catalogue cat = open(writeFile("padded", file));
    EXPECT_EQ(cat.entries.at(0).program.basic, fixtures().menu);
    EXPECT_TRUE(cat.entries[0].program.variables.empty());
    EXPECT_EQ(cat.entries[0].note, "");
    file.resize(whole - 5);
    cat = open(writeFile("cut", file));
    EXPECT_EQ(cat.entries.at(0).note, "data cut short");
    EXPECT_EQ(cat.entries[0].program.basic.size(), fixtures().menu.size() - 5);
}

TEST(Plus3Files, WrongChecksumRefusedUnlessForced) {
    const std::string path = makeImage("p3", "bad-sum", "-x -n menu menu.raw");
    const OpenResult refused = openFile(path);
    EXPECT_FALSE(refused.catalogue);
    EXPECT_EQ(refused.error, path + " has a wrong +3DOS header checksum");
    const OpenResult forced = openFile(path, OpenOptions{.force = true});
    ASSERT_TRUE(forced.catalogue);
    EXPECT_EQ(forced.catalogue->entries.at(0).program.basic, fixtures().menu);
    EXPECT_EQ(forced.catalogue->warnings, std::vector<std::string>{"wrong +3DOS header checksum"});
}

TEST(Plus3Files, NextBasicIsToldByKeywordsOutsideStringsAndComments) {
    struct Case {
        std::vector<u8> body;  // one line's body, ENTER included
        bool next;
    };
    const Case cases[] = {
        {{0x91, 'x', 13}, true},                      // a Next keyword where a statement starts
        {{0xF5, '"', 0x91, '"', 13}, false},          // PRINT "<graphic>"
        {{0xEA, 0x91, 13}, false},                    // REM <graphic>
        {{0xF5, '1', 14, 0, 0, 0x91, 0, 0, 13}, false},  // a number's stored bytes
        {{0xF5, '"', 'a', '"', ':', 0x98, 13}, true},  // after a string
        {{0xF5, 0xA3, 13}, false},                     // 128K's SPECTRUM
        {{0x82, 'a', 13}, true},                       // PRIVATE, of NextBASIC 2.08
        {{0xF5, 0x80, 13}, false},                     // an empty block graphic
    };
    for (const Case& c : cases) {
        std::vector<u8> program = {0, 10, static_cast<u8>(c.body.size()), 0};
        program.insert(program.end(), c.body.begin(), c.body.end());
        EXPECT_EQ(looksLikeNextBasic(program), c.next) << testing::PrintToString(c.body);
    }
    const std::vector<u8> next = {0, 10, 3, 0, 0x91, 'x', 13};
    const Catalogue cat = open(makeImage("p3", "next.bas", "-n next " + writeFile("next.raw", next)));
    EXPECT_EQ(cat.entries.at(0).note, "NextBASIC");
    EXPECT_EQ(cat.entries[0].program.notice, "");
    EXPECT_EQ(cat.entries[0].program.dialect, &nextBasic());
    EXPECT_TRUE(cat.entries[0].program.title.ends_with("  [Next]")) << cat.entries[0].program.title;
    EXPECT_TRUE(cat.entries[0].isBasic);
    // Listed in another BASIC, its Next keywords are codes, and it says so.
    const std::string image = makeImage("p3", "next48.bas", "-n next " + writeFile("next.raw", next));
    const OpenResult as48 = openFile(image, OpenOptions{.basic = DialectId::Spectrum48});
    ASSERT_TRUE(as48.catalogue);
    EXPECT_EQ(as48.catalogue->entries.at(0).note, kNextBasicNote);
    EXPECT_EQ(as48.catalogue->entries[0].program.notice, kNextBasicNote);
    EXPECT_EQ(as48.catalogue->entries[0].program.dialect, &spectrum48());
}

// Every layout writes MENU.BAS, LISTING.BAS and CODE; the reader must find
// them by the disk layout record, the defaults, or the sector IDs.
TEST(Plus3Disks, EveryLayoutGivesTheSameFiles) {
    for (const char* layout : {"", "-l c", "-l w", "-l z", "-l u", "-l e", "-l cue", "-l wu", "-l d", "-l du"}) {
        SCOPED_TRACE(layout);
        const Catalogue cat = open(makeImage(
            "dsk", "three.dsk", std::string(layout) + " -n MENU.BAS -a 10 menu.raw -n LISTING.BAS listing.raw -n CODE -t C code.bin"));
        EXPECT_EQ(cat.format, "+3 disk");
        EXPECT_TRUE(cat.warnings.empty()) << cat.warnings.at(0);
        ASSERT_EQ(cat.entries.size(), 3u);
        EXPECT_EQ(cat.entries[0].name, "MENU.BAS");
        EXPECT_EQ(cat.entries[0].program.basic, fixtures().menu);
        EXPECT_EQ(cat.entries[0].startLine, 10);
        EXPECT_EQ(cat.entries[0].note, "");
        EXPECT_EQ(cat.entries[1].program.basic, fixtures().listing);
        EXPECT_EQ(cat.entries[2].type, 'C');
        EXPECT_EQ(cat.entries[2].totalSize, 300u);
        EXPECT_TRUE(cat.entries[0].program.file.known);
    }
}

// Writers differ in the words after EXTENDED and after MV - CPC; the
// first eight bytes are what tells the two kinds apart.
TEST(Plus3Disks, SignaturesAreToldByTheirFirstEightBytes) {
    const std::vector<u8> standard = readFile(makeImage("dsk", "standard.dsk", "-n MENU.BAS menu.raw"));
    const std::vector<u8> extended = readFile(makeImage("dsk", "extended.dsk", "-l u -n MENU.BAS menu.raw"));
    struct Case {
        const char* signature;
        const std::vector<u8>& image;
        bool opens;
    };
    const Case cases[] = {
        {"MV - CPCEMU Disk-File\r\nDisk-Info\r\n", standard, true},
        {"MV - CPC format Disk Image (DU54)\r\n", standard, true},
        {"EXTENDED CPC DSK File\r\nDisk-Info\r\n", extended, true},
        {"EXTENDED DISK IMAGE FILE\r\nDisk-Info\r\n", extended, true},
        {"EXTENDE CPC DSK File\r\nDisk-Info\r\n", extended, false},
        {"MV - CP", standard, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.signature);
        std::vector<u8> image = c.image;
        std::fill_n(image.begin(), 34, 0);
        std::copy_n(c.signature, std::min<std::size_t>(std::strlen(c.signature), 34), image.begin());
        const OpenResult r = openFile(writeFile("signed.dsk", image));
        ASSERT_EQ(r.catalogue.has_value(), c.opens) << r.error;
        if (c.opens) {
            EXPECT_EQ(r.catalogue->format, "+3 disk");
            EXPECT_EQ(r.catalogue->entries.at(0).program.basic, fixtures().menu);
        }
    }
}

// The big program takes two entries of 16K on the 180K and 720K layouts,
// one entry of two logical extents (EX 1) on the 2K-block 40-track one.
TEST(Plus3Disks, FilesSpanningExtentsAreJoinedInOrder) {
    for (const char* layout : {"", "-l w", "-l d"}) {
        SCOPED_TRACE(layout);
        const Catalogue cat = open(makeImage("dsk", "big.dsk", std::string(layout) + " -n SMALL menu.raw -n BIG.BAS " + bigPath()));
        ASSERT_EQ(cat.entries.size(), 2u);
        EXPECT_EQ(cat.entries[1].program.basic, bigProgram());
        EXPECT_EQ(cat.entries[1].note, "");
    }
}

TEST(Plus3Disks, UsersAndDeletedFiles) {
    Catalogue cat = open(makeImage("dsk", "users.dsk", "-u 2:5 -d 1 -n OLD.BAS menu.raw -n MINE.BAS listing.raw"));
    ASSERT_EQ(cat.entries.size(), 2u);
    EXPECT_EQ(cat.entries[0].name, "MINE.BAS");
    EXPECT_EQ(cat.entries[0].note, "user 5");
    EXPECT_EQ(cat.entries[0].program.basic, fixtures().listing);
    EXPECT_EQ(cat.entries[1].name, "OLD.BAS");
    EXPECT_TRUE(cat.entries[1].deleted);
    EXPECT_TRUE(cat.entries[1].isBasic);
    EXPECT_EQ(cat.entries[1].program.basic, fixtures().menu);
    // A live file that took the deleted one's block: the old bytes are gone.
    cat = open(makeImage("dsk", "reused.dsk", "-d 1 -b 2:2 -n OLD.BAS menu.raw -n NEW.BAS menu.raw"));
    ASSERT_EQ(cat.entries.size(), 2u);
    EXPECT_FALSE(cat.entries[1].isBasic);
    EXPECT_EQ(cat.entries[1].note, "its blocks belong to another file now");
}

TEST(Plus3Disks, DamagedImagesOpenAsFarAsTheyGo) {
    struct Case {
        const char* args;
        const char* note;     // of the only file
        const char* warning;  // the first warning, "" for none
    };
    const Case cases[] = {
        {"-b 1:250", "extent past the end of the disk", ""},
        {"-s 9000", "data cut short", "image cut short"},
        {"-l u -s 9000", "data cut short", "image cut short"},
        {"-s 5500", "data cut short", "directory cut short"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Catalogue cat = open(makeImage("dsk", "damaged.dsk", std::string(c.args) + " -n LISTING.BAS listing.raw"));
        ASSERT_FALSE(cat.entries.empty());
        EXPECT_NE(cat.entries[0].note.find(c.note), std::string::npos) << cat.entries[0].note;
        EXPECT_EQ(cat.warnings.empty() ? "" : cat.warnings[0], c.warning);
        expectSafeTexts(cat);
    }
    const OpenResult header = openFile(makeImage("dsk", "header.dsk", "-s 200 -n MENU.BAS menu.raw"));
    EXPECT_EQ(header.error, tempPath("header.dsk") + " is a damaged disk image");
    const OpenResult plus3 = openFile(makeImage("p3", "cut.p3", "-s 100 -n menu menu.raw"));
    EXPECT_EQ(plus3.error, tempPath("cut.p3") + " is a damaged +3DOS file");
}

TEST(Plus3Basic, OriginDecidesUnlessTheCommandLineDoes) {
    struct Case {
        const char* kind;
        std::optional<bool> chosen;
        bool keywords128;
        const char* titleEnd;
    };
    const Case cases[] = {
        {"p3", std::nullopt, true, "  [128K]"},
        {"p3", false, false, "  [48K]"},
        {"trd", std::nullopt, false, "LINE: 10   "},
        {"trd", true, true, "  [128K]"},
        {"trd", false, false, "  [48K]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + testing::PrintToString(c.chosen));
        const OpenResult r = openFile(makeImage(c.kind, "basic", "-n menu -a 10 menu.raw"), OpenOptions{.basic = c.chosen ? std::optional(*c.chosen ? DialectId::Spectrum128 : DialectId::Spectrum48) : std::nullopt});
        ASSERT_TRUE(r.catalogue);
        const Program& p = r.catalogue->entries.at(0).program;
        EXPECT_EQ(p.dialect == &spectrum128(), c.keywords128);
        EXPECT_TRUE(p.title.ends_with(c.titleEnd)) << p.title;
    }
}

}  // namespace
