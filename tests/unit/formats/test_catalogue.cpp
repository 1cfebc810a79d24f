// Catalogue texts: safe names, the --list text, and choosing entries by
// name or row number.
#include <gtest/gtest.h>

#include "container_helpers.h"
#include "formats/catalogue.h"

namespace {

CatalogueEntry entry(const std::string& name, char type, unsigned total, unsigned program = 0, u16 line = 0) {
    CatalogueEntry e;
    e.name = name;
    e.type = type;
    e.totalSize = total;
    e.isBasic = type == 'B';
    e.programSize = program;
    e.startLine = line;
    return e;
}

TEST(CatalogueNames, ControlBytesAndHighBytesBecomeQuestionMarks) {
    const std::vector<u8> name = {'a', 0x07, 0x0A, 0x0D, 0x1B, '[', 0x7F, 0x80, 0x9B, 0xFF, ' '};
    EXPECT_EQ(shownName(name), "a????[???? ");
}

TEST(CatalogueNames, PathsKeepUtf8AndLoseControls) {
    struct Case {
        const char* what;
        std::string path, shown;
    };
    const Case cases[] = {
        {"plain", "/tmp/game.trd", "/tmp/game.trd"},
        {"UTF-8 letters", "/tmp/caf\xC3\xA9.trd", "/tmp/caf\xC3\xA9.trd"},
        {"escape sequence", "a\x1B[2Jb", "a?[2Jb"},
        {"C1 control as UTF-8", "a\xC2\x9B" "b", "a??b"},
        {"raw C1 byte", "a\x9B" "b", "a?b"},
        {"overlong slash", "a\xC0\xAF", "a??"},
        {"cut sequence at the end", "a\xE2\x82", "a??"},
        {"surrogate", "\xED\xA0\x80", "???"},
        {"four-byte character", "\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},
    };
    for (const Case& c : cases) EXPECT_EQ(shownPath(c.path), c.shown) << c.what;
}

TEST(CatalogueList, AlignedColumnsHeadingAndWarnings) {
    Catalogue c;
    c.format = "TR-DOS image";
    c.label = "MYDISK";
    c.entries = {entry("boot    ", 'B', 1300, 1234, 10), entry("picture ", 'C', 6912),
                 entry("old     ", 'B', 99, 99)};
    c.entries[2].deleted = true;
    c.entries[2].note = "data cut short";
    c.warnings = {"image cut short"};
    EXPECT_EQ(formatCatalogue(c),
              "TR-DOS image \"MYDISK\", 3 files\n"
              "#   Name      Type  Program  Size  Start\n"
              "#1  boot      B        1234  1300     10\n"
              "#2  picture   C              6912\n"
              "#3  old       B          99    99         deleted; data cut short\n"
              "warning: image cut short\n");
}

TEST(CatalogueList, EmptyCatalogueHasOnlyItsHeading) {
    Catalogue c;
    c.format = "tape";
    c.warnings = {"no data blocks on the tape"};
    EXPECT_EQ(formatCatalogue(c), "tape, 0 files\nwarning: no data blocks on the tape\n");
}

TEST(CatalogueSelect, NamesAndRowNumbers) {
    Catalogue c;
    c.entries = {entry("boot    ", 'B', 10), entry("game    ", 'C', 10), entry("X.B     ", 'B', 10),
                 entry("game    ", 'B', 10), entry("a b     ", 'B', 10)};
    struct Case {
        const char* program;
        std::vector<std::size_t> expected;
    };
    const Case cases[] = {
        {"#1", {0}},       {"#5", {4}},          {"#6", {}},       {"#0", {}},        {"#", {}},
        {"#1x", {}},       {"boot", {0}},        {"boot.B", {0}},  {"boot    .B", {0}}, {"boot    ", {0}},
        {"boot.C", {}},    {"BOOT", {}},         {"boo", {}},      {"game", {1, 3}},  {"game.C", {1}},
        {"X.B", {2}},      {"X.B.B", {2}},       {"a b", {4}},     {"", {}},          {"#99999999999999999999", {}},
    };
    for (const Case& k : cases) EXPECT_EQ(selectEntries(c, k.program), k.expected) << '"' << k.program << '"';
}

TEST(CatalogueProgram, OnlyBasicEntriesGiveAProgram) {
    Catalogue c;
    c.entries = {entry("boot", 'B', 10), entry("code", 'C', 10)};
    c.entries[0].program.basic = {1, 2, 3};
    ASSERT_NE(c.program(0), nullptr);
    EXPECT_EQ(c.program(0)->basic, (std::vector<u8>{1, 2, 3}));
    EXPECT_EQ(c.program(1), nullptr);
    EXPECT_EQ(c.program(2), nullptr);
}

}  // namespace

// A tape read from its signal: a Blocks column before the remarks, each
// block's number, place and state, a turbo block's timings, the take it
// came from where several were merged; none for files read as bytes.
TEST(CatalogueText, RecordedBlocksAreListedWithTheirStates) {
    Catalogue catalogue;
    catalogue.setKind(InputKind::Tape);
    CatalogueEntry program;
    program.name = "prog      ";
    program.type = 'B';
    program.isBasic = true;
    program.totalSize = program.programSize = 6;
    program.recorded = {RecordedBlock{.number = 1, .atSeconds = 1.0},
                        RecordedBlock{.number = 2, .atSeconds = 6.55, .damage = "sync lost at byte 3", .take = 2}};
    CatalogueEntry lost = program;
    lost.recorded = {RecordedBlock{.number = 3, .atSeconds = 9.0},
                     RecordedBlock{.number = 0, .damage = "lost"}};
    lost.note = "no data block";
    CatalogueEntry turbo = program;
    turbo.recorded = {RecordedBlock{.number = 4, .atSeconds = 20.0, .timings = "pilot 1400, sync 400/400, bits 400/800 T-states"}};
    catalogue.entries = {program, lost, turbo};
    EXPECT_EQ(formatCatalogue(catalogue),
              "tape, 3 files\n"
              "#   Name        Type  Program  Size  Start  Blocks\n"
              "#1  prog        B           6     6         1 at 1.0 s: whole (take 1); 2 at 6.5 s: damaged: sync lost at byte 3 (take 2)\n"
              "#2  prog        B           6     6         3 at 9.0 s: whole; 0: lost                                                     no data block\n"
              "#3  prog        B           6     6         4 at 20.0 s: whole (turbo: pilot 1400, sync 400/400, bits 400/800 T-states)\n");
}
