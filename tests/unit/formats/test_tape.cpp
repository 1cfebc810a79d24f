// Tapes: programs with their headers, other files, and damaged tapes
// (missing or short data blocks, headerless blocks, unknown TZX blocks).
#include <gtest/gtest.h>

#include "basic/variables.h"
#include "container_helpers.h"
#include "formats/detect.h"
#include "formats/tape.h"

using namespace containers;

namespace {

const std::vector<u8> kProgram = {0x00, 0x0A, 0x02, 0x00, 0xFB, 0x0D};  // 10 CLS
const std::vector<u8> kVariables = {0x61, 0x00, 0x00, 0x05, 0x00, 0x00, 0x80};

Catalogue openTape(const std::vector<u8>& bytes, const char* name = "t.tap") {
    OpenResult r = openContainerBytes(bytes, name, name);
    EXPECT_TRUE(r.catalogue.has_value()) << r.error;
    if (!r.catalogue) return {};
    EXPECT_EQ(r.catalogue->format, "tape");
    expectSafeTexts(*r.catalogue);
    return *r.catalogue;
}

TEST(Tapes, ZmakebasProgram) {
    const Catalogue cat = openTape(readFile(fixtures().path("menu.tap")));
    ASSERT_EQ(cat.entries.size(), 1u);
    const CatalogueEntry& e = cat.entries[0];
    EXPECT_EQ(e.name, "menu      ");
    EXPECT_EQ(e.type, 'B');
    EXPECT_EQ(e.startLine, 10);
    EXPECT_EQ(e.program.basic, fixtures().menu);
    EXPECT_TRUE(e.program.variables.empty());
    EXPECT_EQ(e.program.title, "NAME: menu        SIZE: 342    BASIC SIZE: 342    START LINE: 10   ");
    EXPECT_EQ(e.note, "");
}

// One entry of a tape catalogue as a test expects it.
struct Expected {
    std::string name;
    char type;
    unsigned total, program;
    u16 line;
    std::string note;
};
struct TapeCase {
    const char* what;
    std::vector<u8> tape;
    std::vector<Expected> entries;
};


// Tapes and the entries they must give.
std::vector<TapeCase> tapeCases() {
    const std::vector<u8> body = concat({kProgram, kVariables});
    const std::vector<u8> code(20, 0xC9);
    return {
        {"program with variables",
         concat({tapBlock(0, tapeHeader(0, "prog", 13, 10, 6)), tapBlock(0xFF, body)}),
         {{"prog      ", 'B', 13, 6, 10, ""}}},
        {"autostart 32768 is none",
         concat({tapBlock(0, tapeHeader(0, "prog", 6, 32768, 6)), tapBlock(0xFF, kProgram)}),
         {{"prog      ", 'B', 6, 6, 0, ""}}},
        {"header without its data block at the end",
         tapBlock(0, tapeHeader(0, "lost", 6, 1, 6)),
         {{"lost      ", 'B', 6, 0, 1, "no data block"}}},
        {"header followed by another header",
         concat({tapBlock(0, tapeHeader(0, "first", 6, 1, 6)), tapBlock(0, tapeHeader(0, "second", 6, 2, 6)),
                 tapBlock(0xFF, kProgram)}),
         {{"first     ", 'B', 6, 0, 1, "no data block"}, {"second    ", 'B', 6, 6, 2, ""}}},
        {"data block shorter than the header says",
         concat({tapBlock(0, tapeHeader(0, "cut", 100, 1, 90)), tapBlock(0xFF, body)}),
         {{"cut       ", 'B', 100, 13, 1, "data block short by 87 bytes"}}},
        {"program length beyond the data length",
         concat({tapBlock(0, tapeHeader(0, "odd", 6, 1, 5000)), tapBlock(0xFF, kProgram)}),
         {{"odd       ", 'B', 6, 6, 1, ""}}},
        {"code, arrays and a headerless block",
         concat({tapBlock(0, tapeHeader(3, "code", 20, 32768, 32768)), tapBlock(0xFF, code),
                 tapBlock(0, tapeHeader(1, "numbers", 7, 0, 0)), tapBlock(0xFF, kVariables),
                 tapBlock(0, tapeHeader(2, "letters", 7, 0, 0)), tapBlock(0xFF, kVariables),
                 tapBlock(0x42, code)}),
         {{"code      ", 'C', 20, 0, 0, ""},
          {"numbers   ", 'N', 7, 0, 0, ""},
          {"letters   ", 'S', 7, 0, 0, ""},
          {"", '-', 20, 0, 0, "headerless, flag 42"}}},
        {"names with control bytes",
         concat({tapBlock(0, tapeHeader(0, "\x07\x0A\x1B[2J\x0D\x08\x7F\x9B", 6, 1, 6)), tapBlock(0xFF, kProgram)}),
         {{"???[2J????", 'B', 6, 6, 1, ""}}},
    };
}

TEST(Tapes, EntriesFromHeadersAndBlocks) {
    for (const TapeCase& c : tapeCases()) {
        SCOPED_TRACE(c.what);
        const Catalogue cat = openTape(c.tape);
        ASSERT_EQ(cat.entries.size(), c.entries.size());
        for (std::size_t i = 0; i < c.entries.size(); ++i) {
            const CatalogueEntry& e = cat.entries[i];
            const Expected& x = c.entries[i];
            EXPECT_EQ(e.name, x.name) << i;
            EXPECT_EQ(e.type, x.type) << i;
            EXPECT_EQ(e.totalSize, x.total) << i;
            EXPECT_EQ(e.programSize, x.program) << i;
            EXPECT_EQ(e.program.basic.size(), x.program) << i;
            EXPECT_EQ(e.startLine, x.line) << i;
            EXPECT_EQ(e.note, x.note) << i;
            EXPECT_EQ(e.isBasic, x.type == 'B') << i;
        }
    }
}

TEST(Tapes, ProgramBytesVariablesAndTitle) {
    const Catalogue cat = openTape(concat({tapBlock(0, tapeHeader(0, "prog", 13, 10, 6)),
                                           tapBlock(0xFF, concat({kProgram, kVariables}))}));
    ASSERT_NE(cat.program(0), nullptr);
    EXPECT_EQ(cat.program(0)->basic, kProgram);
    EXPECT_EQ(cat.program(0)->variables, kVariables);
    EXPECT_EQ(cat.program(0)->title, "NAME: prog        SIZE: 13     BASIC SIZE: 6      START LINE: 10   ");
}

// SAVE writes E_LINE - PROG - 1 bytes: the variables without their end
// marker. Such an area is whole; one that breaks off inside a variable is
// not.
TEST(Tapes, VariablesSavedWithoutTheirEndMarker) {
    const std::vector<u8> saved(kVariables.begin(), kVariables.end() - 1);
    const std::vector<u8> cut(kVariables.begin(), kVariables.end() - 3);
    const struct {
        const std::vector<u8>& vars;
        const char* damage;
    } cases[] = {{saved, ""}, {cut, "damaged variables area at byte 0: number a runs past the end of the area"}};
    for (const auto& c : cases) {
        const u16 size = static_cast<u16>(kProgram.size() + c.vars.size());
        const Catalogue cat =
            openTape(concat({tapBlock(0, tapeHeader(0, "prog", size, 10, 6)), tapBlock(0xFF, concat({kProgram, c.vars}))}));
        ASSERT_NE(cat.program(0), nullptr);
        const Program& p = *cat.program(0);
        EXPECT_EQ(variablesDamage(describeVariables(p.variables, p.variablesSavedWithoutMarker)), c.damage);
    }
}

// TZX: signature, version 1.20, then blocks.
std::vector<u8> tzx(std::initializer_list<std::vector<u8>> blocks) {
    std::vector<u8> file = {'Z', 'X', 'T', 'a', 'p', 'e', '!', 0x1A, 1, 20};
    for (const auto& b : blocks) file.insert(file.end(), b.begin(), b.end());
    return file;
}

// A standard-speed data block (ID 0x10) holding a .tap block's bytes.
std::vector<u8> standardBlock(const std::vector<u8>& tapBlockBytes) {
    std::vector<u8> b = {0x10, 0xE8, 0x03};  // pause 1000 ms
    b.insert(b.end(), tapBlockBytes.begin(), tapBlockBytes.end());
    return b;
}

TEST(Tapes, TzxWithBlocksWithoutDataAndUnknownBlocksSkipped) {
    const std::vector<u8> unknown = {0x5F, 4, 0, 0, 0, 1, 2, 3, 4};  // an ID no TZX version defines, with its length
    const std::vector<u8> text = {0x30, 3, 'h', 'i', '!'};         // a text description
    const std::vector<u8> file = tzx({text, standardBlock(tapBlock(0, tapeHeader(0, "prog", 6, 10, 6))), unknown,
                                      standardBlock(tapBlock(0xFF, kProgram))});
    const Catalogue cat = openTape(file, "t.tzx");
    ASSERT_EQ(cat.entries.size(), 1u);
    EXPECT_EQ(cat.entries[0].program.basic, kProgram);
    EXPECT_EQ(cat.entries[0].startLine, 10);
    EXPECT_EQ(cat.warnings, std::vector<std::string>{"skipped 1 unknown TZX blocks"});
}

TEST(Tapes, TzxCutInsideABlockKeepsTheBlocksBefore) {
    const std::vector<u8> header = standardBlock(tapBlock(0, tapeHeader(0, "prog", 6, 10, 6)));
    std::vector<u8> file = tzx({header, standardBlock(tapBlock(0xFF, kProgram))});
    file.resize(file.size() - 3);
    const Catalogue cat = openTape(file, "t.tzx");
    ASSERT_EQ(cat.entries.size(), 1u);
    EXPECT_EQ(cat.entries[0].note, "no data block");
    EXPECT_EQ(cat.warnings, std::vector<std::string>{"tape cut short"});
}

TEST(Tapes, NoDataBlocksIsAnEmptyCatalogueWithAWarning) {
    const Catalogue cat = openTape(tzx({{0x20, 0xE8, 0x03}}), "t.tzx");
    EXPECT_TRUE(cat.entries.empty());
    EXPECT_EQ(cat.warnings, std::vector<std::string>{"no data blocks on the tape"});
}

TEST(Tapes, CutTapFilesKeepWhatIsThere) {
    const std::vector<u8> whole = readFile(fixtures().path("menu.tap"));
    const std::size_t dataStart = 2 + 19 + 2 + 1;  // header block, length and flag of the data block
    struct Case {
        std::size_t size;
        std::size_t entries;
        std::string note;
        std::size_t program;
        bool cut = true;
    };
    const std::size_t full = fixtures().menu.size();
    const Case cases[] = {
        {1, 0, "", 0},
        {20, 1, "headerless, flag 00", 0},  // a cut header is no header
        {2 + 19, 1, "no data block", 0, false},
        {2 + 19 + 1, 1, "no data block", 0},
        {dataStart + 100, 1, "data block short by " + std::to_string(full - 99) + " bytes", 99},
        {whole.size() - 1, 1, "data block short by 1 bytes", full - 1},  // the last byte is taken for a checksum
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const std::vector<u8> bytes(whole.begin(), whole.begin() + static_cast<long>(c.size));
        const Catalogue cat = openTape(bytes, "cut.tap");
        ASSERT_EQ(cat.entries.size(), c.entries);
        EXPECT_EQ(!cat.warnings.empty() && cat.warnings.front() == "tape cut short", c.cut);
        if (c.entries == 0) continue;
        EXPECT_EQ(cat.entries[0].note, c.note);
        EXPECT_EQ(cat.entries[0].program.basic.size(), c.program);
    }
}

// libspectrum takes these bytes for Warajevo tapes. Its reader for them
// read past the end of such files (the 17 bytes asked for gigabytes), and
// freed the tape it was handed on failure: they are refused by name.
TEST(Tapes, WarajevoTapesAreRefusedWithAMessage) {
    const std::vector<u8> cases[] = {
        {0, 0, 0, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF},
        {0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0xED, 0xFF},
    };
    for (const std::vector<u8>& bytes : cases) {
        for (const bool force : {false, true}) {
            OpenOptions options;
            options.force = force;
            const OpenResult r = openContainerBytes(bytes, "w.tap", "w.tap", options);
            EXPECT_FALSE(r.catalogue.has_value());
            EXPECT_EQ(r.error, "w.tap is a Warajevo tape file, which kelmot doesn't read (tapeconv makes a .tzx of it)");
        }
    }
}

}  // namespace
