// The CODE files a loader loads from its own container: the LOAD ... CODE
// statements read from the program, and the file found on a tape, a
// TR-DOS disk and a +3 disk, disassembled at its load address after the
// program's own code.
#include <gtest/gtest.h>

#include "analysis/disassembly_text.h"
#include "container_helpers.h"
#include "formats/detect.h"
#include "formats/loaded_code.h"

using namespace containers;

namespace {

// call 8005h / ret / a data byte / ld a,1 / ret
const std::vector<u8> kGame = {0xCD, 0x05, 0x80, 0xC9, 0x00, 0x3E, 0x01, 0xC9};

std::vector<CodeLoad> loadsOf(const std::string& basic) { return codeLoads(zmakebasProgram("loads", basic)); }

}  // namespace

TEST(LoadedCode, LoadCodeStatementsAreRead) {
    const struct {
        const char* basic;
        std::vector<CodeLoad> loads;
    } cases[] = {
        {"10 LOAD \"game\" CODE\n", {{"game", std::nullopt}}},
        {"10 LOAD \"game\" CODE 40000: RANDOMIZE USR 40000\n", {{"game", 40000}}},
        {"10 LOAD \"game\"CODE 40000,300\n", {{"game", 40000}}},
        {"10 LOAD \"x\" CODE VAL \"32768\"\n", {{"x", 32768}}},
        {"10 LOAD \"\" CODE\n20 LOAD \"b\" CODE\n", {{"", std::nullopt}, {"b", std::nullopt}}},
        {"10 LOAD \"prog\"\n20 PRINT \"LOAD \"\"x\"\" CODE\"\n", {}},
        {"10 LOAD \"pic\" SCREEN$\n", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(loadsOf(c.basic), c.loads) << c.basic;
    // TR-DOS's form, keywords behind the REM as a Spectrum keys them in.
    const std::vector<u8> trdos = {0x00, 0x0A, 0x18, 0x00, 0xF9, 0xC0, '1', '5', '6', '1', '9', 0x0E, 0, 0, 0x03, 0x3D,
                                   0, ':', 0xEA, ':', 0xEF, '"', 's', 'c', 'r', '"', 0xAF, 0x0D};
    EXPECT_EQ(codeLoads(trdos), (std::vector<CodeLoad>{{"scr", std::nullopt}}));
}

TEST(LoadedCode, ALoaderFindsItsCodeFileOnATapeATrdosDiskAndAPlus3Disk) {
    const std::vector<u8> loader =
        zmakebasProgram("loader", "10 CLEAR 32767\n20 LOAD \"game\" CODE\n30 RANDOMIZE USR 32768\n");
    const std::vector<u8> tape =
        concat({tapBlock(0, tapeHeader(0, "loader", static_cast<unsigned>(loader.size()), 10, loader.size())),
                tapBlock(0xFF, loader), tapBlock(0, tapeHeader(3, "game", kGame.size(), 32768, 32768)), tapBlock(0xFF, kGame)});
    const std::string raw = writeFile("loader.raw", loader), game = writeFile("game.bin", kGame);
    const struct {
        const char* what;
        std::string path;
    } cases[] = {
        {"tape", writeFile("loader.tap", tape)},
        {"trd", makeImage("trd", "loader.trd", "-n loader '" + raw + "' -n game -t C '" + game + "'")},
        {"dsk", makeImage("dsk", "loader.dsk", "-n LOADER.BAS '" + raw + "' -n GAME -t C '" + game + "'")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const OpenResult r = openContainerBytes(readFile(c.path), c.path, c.path);
        ASSERT_TRUE(r.catalogue) << r.error;
        const Program* program = r.catalogue->program(0);
        ASSERT_NE(program, nullptr);
        ASSERT_EQ(program->codeFiles.size(), 1u);
        EXPECT_EQ(program->codeFiles[0].address, 32768);
        EXPECT_EQ(program->codeFiles[0].bytes, kGame);
        const std::string text = disassemblyText(*program);
        const std::string name = program->codeFiles[0].name;
        EXPECT_NE(text.find("CODE file \"" + name + "\": 8 bytes at 32768\n"
                            "            usr32768:\n"
                            "32768 8000  cd 05 80     call 08005h ; l8005"),
                  std::string::npos)
            << text;
        EXPECT_NE(text.find("32772 8004  00           defb 000h"), std::string::npos) << text;
    }
}

TEST(LoadedCode, TheAddressTheLoadGivesWinsAndAMissingFileIsLeftOut) {
    const std::vector<u8> loader =
        zmakebasProgram("loader2", "10 LOAD \"game\" CODE 40000\n20 LOAD \"none\" CODE\n30 RANDOMIZE USR 40000\n");
    const std::string raw = writeFile("loader2.raw", loader), game = writeFile("game2.bin", kGame);
    const std::string path = makeImage("trd", "loader2.trd", "-n loader '" + raw + "' -n game -t C '" + game + "'");
    const OpenResult r = openContainerBytes(readFile(path), path, path);
    ASSERT_TRUE(r.catalogue) << r.error;
    const Program* program = r.catalogue->program(0);
    ASSERT_NE(program, nullptr);
    ASSERT_EQ(program->codeFiles.size(), 1u);
    EXPECT_EQ(program->codeFiles[0].address, 40000);
}
