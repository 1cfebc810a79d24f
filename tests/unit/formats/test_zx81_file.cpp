// ZX81 files (.p, .81, .p81) built byte by byte: the program, its
// variables and its name read from them, the autostart line, and files
// damaged in each way a .p can be (cut short, system variables that point
// before the program, past the file or out of order), which open with what
// is there and say what is wrong, or end with a clear message.
#include <gtest/gtest.h>

#include <cctype>

#include "formats/detect.h"
#include "formats/zx81_write.h"
#include "zx81_bytes.h"

using namespace zx81_bytes;

namespace {

const std::vector<u8> kProgram = cat({line(10, cat({{0xF5}, chars("\"HI\"")})), line(20, {0xE3})});
const std::vector<u8> kVariables = {0x66, 0x81, 0, 0, 0, 0};  // A = 1

OpenResult openAs(const std::vector<u8>& bytes, std::string_view name) {
    return openContainerBytes(bytes, name, name);
}

TEST(Zx81Files, GiveTheProgramItsVariablesAndItsPlace) {
    for (const char* name : {"game.p", "GAME.P", "game.81"}) {
        const OpenResult r = openAs(pFile(kProgram, kVariables, 10), name);
        ASSERT_TRUE(r.catalogue) << name << ": " << r.error;
        EXPECT_EQ(r.catalogue->format, "ZX81 file");
        EXPECT_TRUE(r.catalogue->warnings.empty());
        ASSERT_EQ(r.catalogue->entries.size(), 1u);
        const CatalogueEntry& e = r.catalogue->entries[0];
        EXPECT_EQ(e.name, name);
        EXPECT_TRUE(e.isBasic);
        EXPECT_EQ(e.program.basic, kProgram);
        EXPECT_EQ(e.program.variables, cat({kVariables, {0x80}}));
        EXPECT_FALSE(e.program.variablesSavedWithoutMarker);
        EXPECT_EQ(e.program.prog, 16509);
        EXPECT_EQ(e.program.startLine, 20) << "NXTLIN points at line 20";
        EXPECT_FALSE(e.program.missing);
        EXPECT_EQ(e.program.title.rfind("NAME: " + std::string(name), 0), 0u) << e.program.title;
        EXPECT_TRUE(e.program.title.ends_with("START LINE: 20     [ZX81]")) << e.program.title;
        EXPECT_EQ(e.program.dialect, &zx81Basic());
    }
}

TEST(Zx81Files, TakeTheirNameFromTheP81Prefix) {
    std::vector<u8> name = chars("HELLO");
    name.back() |= 0x80;
    for (const char* fileName : {"hello.p81", "hello.p"}) {
        const OpenResult r = openAs(cat({name, pFile(kProgram)}), fileName);
        ASSERT_TRUE(r.catalogue) << r.error;
        const CatalogueEntry& e = r.catalogue->entries[0];
        EXPECT_EQ(e.name, "HELLO") << fileName;
        EXPECT_EQ(e.program.basic, kProgram);
        EXPECT_EQ(e.program.startLine, 0);
        EXPECT_EQ(e.program.title.rfind("NAME: HELLO ", 0), 0u) << e.program.title;
    }
    // A .p81 file without its name is read as a .p file.
    const OpenResult bare = openAs(pFile(kProgram), "bare.p81");
    ASSERT_TRUE(bare.catalogue) << bare.error;
    EXPECT_EQ(bare.catalogue->entries[0].program.basic, kProgram);
}

struct Damage {
    const char* name;
    std::vector<u8> bytes;
    // Empty: it opens; else the message.
    std::string error;
    std::string warning;
    std::string missing;
    std::size_t programBytes = 0;
};

void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

std::vector<u8> withWord(std::vector<u8> bytes, std::size_t at, unsigned value) {
    put16(bytes, at, value);
    return bytes;
}

std::vector<u8> firstBytes(const std::vector<u8>& bytes, std::size_t n) { return {bytes.begin(), bytes.begin() + n}; }

const std::vector<u8> kWhole = pFile(kProgram, kVariables);

class DamagedZx81Files : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedZx81Files, OpenWithWhatIsThereOrSayWhy) {
    const Damage& d = GetParam();
    const OpenResult r = openAs(d.bytes, "bad.p");
    if (!d.error.empty()) {
        EXPECT_FALSE(r.catalogue);
        EXPECT_EQ(r.error, d.error);
        EXPECT_FALSE(r.foreign);
        return;
    }
    ASSERT_TRUE(r.catalogue) << r.error;
    const Program& p = r.catalogue->entries[0].program;
    EXPECT_EQ(p.basic.size(), d.programBytes);
    EXPECT_EQ(p.missing ? describeMissing(*p.missing) : "", d.missing);
    EXPECT_EQ(r.catalogue->warnings.empty() ? "" : r.catalogue->warnings[0], d.warning);
}

INSTANTIATE_TEST_SUITE_P(
    Each, DamagedZx81Files,
    ::testing::Values(
        Damage{"empty", {}, "bad.p is too short for a ZX81 program: 0 bytes", "", ""},
        Damage{"cut in the system variables", firstBytes(kWhole, 115), "bad.p is too short for a ZX81 program: 115 bytes", "", ""},
        Damage{"D_FILE before the program", withWord(kWhole, 3, 16000),
               "bad.p is a damaged ZX81 file: D_FILE 16000 lies before the program's start, 16509", "", ""},
        Damage{"cut in the program", firstBytes(kWhole, 116 + 5), "", "", "data cut short: 121 of " + std::to_string(kWhole.size()) + " bytes", 5},
        Damage{"cut in the variables", firstBytes(kWhole, kWhole.size() - 2), "", "",
               "data cut short: " + std::to_string(kWhole.size() - 2) + " of " + std::to_string(kWhole.size()) + " bytes",
               kProgram.size()},
        Damage{"D_FILE past the end", withWord(withWord(withWord(kWhole, 3, 40000), 7, 40010), 11, 40020), "", "",
               "data cut short: " + std::to_string(kWhole.size()) + " of 23,627 bytes",
               kWhole.size() - 116},
        Damage{"D_FILE inside the program", withWord(kWhole, 3, 16509 + 3), "",
               "D_FILE 16512 doesn't point at the display file", "", 3},
        Damage{"VARS before D_FILE", withWord(kWhole, 7, 16509), "",
               "system variables out of order (D_FILE " + std::to_string(16509 + kProgram.size()) + ", VARS 16509, E_LINE " +
                   std::to_string(16393 + kWhole.size()) + "): no variables shown",
               "", kProgram.size()}),
    [](const auto& info) {
        std::string n;
        for (const char c : std::string(info.param.name)) n += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return n;
    });

TEST(Zx81Files, BasicChosenOnTheCommandLineWins) {
    const OpenResult r = openContainerBytes(pFile(kProgram), "game.p", "game.p", OpenOptions{.basic = DialectId::Spectrum48});
    ASSERT_TRUE(r.catalogue) << r.error;
    EXPECT_EQ(r.catalogue->entries[0].program.dialect, &spectrum48());
    EXPECT_TRUE(r.catalogue->entries[0].program.title.ends_with("[48K]"));
}

TEST(Zx81Files, ALineThatRunsPastD_FILEIsCutThere) {
    std::vector<u8> program = kProgram;
    program[2] = 200;  // the first line's length
    const OpenResult r = openAs(pFile(program), "long.p");
    ASSERT_TRUE(r.catalogue) << r.error;
    EXPECT_EQ(r.catalogue->entries[0].program.basic, program);
}

}  // namespace

// A .p written from a program read from one: the same bytes while the
// program is the same; its system variables' pointers moved with the
// display file, variables and edit line when it changes, and NXTLIN at
// the autostart line wherever that now stands.
TEST(Zx81Files, AreWrittenBackAroundTheirProgram) {
    std::vector<u8> file = pFile(kProgram, kVariables, 10);
    const unsigned dFile = 16509 + static_cast<unsigned>(kProgram.size());
    const unsigned eLine = dFile + 25 + static_cast<unsigned>(kVariables.size()) + 1;
    put16(file, 5, dFile + 7);    // DF_CC: inside the display file
    put16(file, 9, dFile + 25);   // DEST: the first variable
    put16(file, 15, 49152);       // X_PTR: nowhere
    put16(file, 17, eLine + 2);   // STKBOT, STKEND: behind the edit line
    put16(file, 19, eLine + 2);
    file.push_back(0x76);  // the edit line's first byte, as some tools save it
    const OpenResult r = openAs(file, "game.p");
    ASSERT_TRUE(r.catalogue) << r.error;
    Program program = r.catalogue->entries[0].program;
    EXPECT_EQ(zx81FileOf(program), file);

    const std::vector<u8> added = line(5, {0xE3});  // 5 STOP, in front
    program.basic.insert(program.basic.begin(), added.begin(), added.end());
    const std::vector<u8> changed = zx81FileOf(program);
    const unsigned by = static_cast<unsigned>(added.size());
    const auto at = [&](std::size_t offset) { return unsigned{changed[offset]} | unsigned{changed[offset + 1]} << 8; };
    EXPECT_EQ(at(3), dFile + by) << "D_FILE";
    EXPECT_EQ(at(5), dFile + 7 + by) << "DF_CC";
    EXPECT_EQ(at(9), dFile + 25 + by) << "DEST";
    EXPECT_EQ(at(11), eLine + by) << "E_LINE";
    EXPECT_EQ(at(15), 49152u) << "X_PTR";
    EXPECT_EQ(at(17), eLine + 2 + by) << "STKBOT";
    EXPECT_EQ(at(32), 16509 + by + 10) << "NXTLIN: line 20, behind lines 5 and 10";
    const OpenResult back = openAs(changed, "game.p");
    ASSERT_TRUE(back.catalogue) << back.error;
    EXPECT_TRUE(back.catalogue->warnings.empty());
    const Program& read = back.catalogue->entries[0].program;
    EXPECT_EQ(read.basic, program.basic);
    EXPECT_EQ(read.variables, program.variables);
    EXPECT_EQ(read.startLine, 20);
    EXPECT_EQ(changed.back(), 0x76) << "the bytes past E_LINE stay";

    program.startLine = 0;
    EXPECT_EQ(zx81FileOf(program)[32] | zx81FileOf(program)[33] << 8, static_cast<int>(dFile + by))
        << "no autostart: NXTLIN at the display file";
}

// A program that came from no ZX81 file gets a freshly started ZX81's
// system variables and a collapsed display file, and reads back whole.
TEST(Zx81Files, AreWrittenForAProgramFromElsewhere) {
    Program program;
    program.dialect = &zx81Basic();
    program.basic = kProgram;
    program.startLine = 10;
    const std::vector<u8> file = zx81FileOf(program);
    ASSERT_EQ(file.size(), 116 + kProgram.size() + 25 + 1);
    EXPECT_EQ(std::vector<u8>(file.end() - 26, file.end() - 1), std::vector<u8>(25, 0x76));
    const OpenResult back = openAs(file, "new.p");
    ASSERT_TRUE(back.catalogue) << back.error;
    EXPECT_TRUE(back.catalogue->warnings.empty());
    EXPECT_EQ(back.catalogue->entries[0].program.basic, kProgram);
    EXPECT_EQ(back.catalogue->entries[0].program.startLine, 10);
}
