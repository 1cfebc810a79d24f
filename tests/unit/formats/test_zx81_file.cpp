// ZX81 files (.p, .81, .p81) built byte by byte: the program, its
// variables and its name read from them, the autostart line, and files
// damaged in each way a .p can be (cut short, system variables that point
// before the program, past the file or out of order), which open with what
// is there and say what is wrong, or end with a clear message.
#include <gtest/gtest.h>

#include <cctype>

#include "formats/detect.h"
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
