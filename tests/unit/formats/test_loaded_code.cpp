// The CODE files a loader loads from its own container: the LOAD ... CODE
// and LOAD ... SCREEN$ statements read from the program, and the file found
// on a tape, a TR-DOS disk and a +3 disk, disassembled at its load address
// after the program's own code; of files loaded over the same addresses,
// the one a USR call runs.
#include <gtest/gtest.h>

#include "analysis/code_areas.h"
#include "analysis/disassembly_text.h"
#include "analysis/machine_code.h"
#include "container_helpers.h"
#include "formats/detect.h"
#include "formats/loaded_code.h"

using namespace containers;

namespace {

// call 8005h / ret / a data byte / ld a,1 / ret
const std::vector<u8> kGame = {0xCD, 0x05, 0x80, 0xC9, 0x00, 0x3E, 0x01, 0xC9};

// The loads with where they stand left out.
std::vector<CodeLoad> unplaced(std::vector<CodeLoad> loads) {
    for (CodeLoad& load : loads) load.at = 0;
    return loads;
}

std::vector<CodeLoad> loadsOf(const std::string& basic) { return unplaced(codeLoads(zmakebasProgram("loads", basic))); }

// Line 10 as TR-DOS programs have it: RANDOMIZE USR 15619: REM : then
// `commands`, keywords behind the REM as a Spectrum keys them in and
// numbers as typed, without their hidden forms.
std::vector<u8> trdosLine(const std::vector<u8>& commands) {
    std::vector<u8> body = {0xF9, 0xC0, '1', '5', '6', '1', '9', 0x0E, 0, 0, 0x03, 0x3D, 0, ':', 0xEA, ':'};
    body.insert(body.end(), commands.begin(), commands.end());
    body.push_back(0x0D);
    return concat({{0x00, 0x0A, static_cast<u8>(body.size()), 0x00}, body});
}

std::vector<u8> digits(const std::string& text) { return {text.begin(), text.end()}; }

// The first program of the container, as the viewer gets it.
Program programOf(const OpenResult& r) {
    if (!r.catalogue || !r.catalogue->program(0)) {
        ADD_FAILURE() << r.error;
        return {};
    }
    return *r.catalogue->program(0);
}

OpenResult openImage(const std::string& path) { return openContainerBytes(readFile(path), path, path); }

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
        {"10 LOAD \"pic\" SCREEN$\n", {{"pic", 16384, true}}},
        {"10 LOAD \"pic\" SCREEN$: LOAD \"game\" CODE\n", {{"pic", 16384, true}, {"game", std::nullopt}}},
    };
    for (const auto& c : cases) EXPECT_EQ(loadsOf(c.basic), c.loads) << c.basic;
    // TR-DOS's form: the address typed as digits has no hidden number.
    const struct {
        const char* what;
        std::vector<u8> commands;
        std::vector<CodeLoad> loads;
    } trdos[] = {
        {"no address", concat({{0xEF, '"', 's', 'c', 'r', '"', 0xAF}}), {{"scr", std::nullopt}}},
        {"digits", concat({{0xEF, '"', 'x', '"', 0xAF, ' '}, digits("25720")}), {{"x", 25720}}},
        {"digits, length", concat({{0xEF, '"', 'x', '"', 0xAF}, digits("25720,6912")}), {{"x", 25720}}},
        {"digits, colon", concat({{0xEF, '"', 'x', '"', 0xAF}, digits("40000"), {':', 0xEF, '"', 'y', '"', 0xAF}}),
         {{"x", 40000}, {"y", std::nullopt}}},
        {"VAL", concat({{0xEF, '"', 'x', '"', 0xAF, 0xB0}, digits("\"53100\"")}), {{"x", 53100}}},
        {"SCREEN$", {0xEF, '"', 'p', '"', 0xAA}, {{"p", 16384, true}}},
        {"no plain number", concat({{0xEF, '"', 'x', '"', 0xAF}, digits("1e4")}), {{"x", std::nullopt}}},
        {"past the top of memory", concat({{0xEF, '"', 'x', '"', 0xAF}, digits("65536")}), {{"x", std::nullopt}}},
    };
    for (const auto& c : trdos) EXPECT_EQ(unplaced(codeLoads(trdosLine(c.commands))), c.loads) << c.what;
    // Where each LOAD keyword stands in the program: behind line 10's head,
    // and behind its 6 bytes, line 20's head and CLS:.
    const std::vector<CodeLoad> placed = codeLoads(zmakebasProgram("placed", "10 LOAD \"a\" CODE\n20 CLS: LOAD \"b\" SCREEN$\n"));
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(placed[0].at, 4u);
    EXPECT_EQ(placed[1].at, 4u + 6 + 4 + 2);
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

// On a tape each LOAD "" takes a block in turn. The program's order need
// not be the one it runs in, so the SCREEN$ loads take the screens and the
// CODE loads the other code blocks.
TEST(LoadedCode, OnATapeScreenAndCodeLoadsTakeTheirOwnBlocks) {
    const std::vector<u8> screen(6912, 0x38), code(300, 0xC9);
    const struct {
        const char* what;
        const char* basic;
        bool screenFirst;  // the screen's block stands before the code's
    } cases[] = {
        {"one line", "10 LOAD \"\" SCREEN$: LOAD \"\" CODE: RANDOMIZE USR 32256\n", true},
        {"a subroutine before", "8000 LOAD \"\"SCREEN$: RETURN\n9100 CLEAR 32255: LOAD \"\" CODE\n9110 GO SUB 8000\n",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<u8> loader = zmakebasProgram("tapeloads", c.basic);
        const std::vector<u8> screenBlocks =
            concat({tapBlock(0, tapeHeader(3, "pic", screen.size(), 16384, 32768)), tapBlock(0xFF, screen)});
        const std::vector<u8> codeBlocks =
            concat({tapBlock(0, tapeHeader(3, "mc", code.size(), 32256, 32768)), tapBlock(0xFF, code)});
        const std::string path = writeFile(
            "tapeloads.tap",
            concat({tapBlock(0, tapeHeader(0, "loader", static_cast<unsigned>(loader.size()), 10, loader.size())),
                    tapBlock(0xFF, loader), c.screenFirst ? screenBlocks : codeBlocks,
                    c.screenFirst ? codeBlocks : screenBlocks}));
        const Program program = programOf(openImage(path));
        ASSERT_EQ(program.codeFiles.size(), 1u);
        // The two blocks differ in size.
        EXPECT_EQ(program.codeFiles[0].bytes.size(), code.size());
        EXPECT_EQ(program.codeFiles[0].address, 32256);
        ASSERT_EQ(program.screensLoaded.size(), 1u);
        EXPECT_EQ(program.screensLoaded[0].bytes.size(), screen.size());
        EXPECT_EQ(program.screensLoaded[0].address, 16384);
    }
}

// TR-DOS runs the commands behind the REM: the address typed there places
// the file, over its own start.
TEST(LoadedCode, TheAddressTypedBehindTrdosRemPlacesTheFile) {
    const std::vector<u8> loader =
        trdosLine(concat({{0xEF, '"', 'g', 'a', 'm', 'e', '"', 0xAF, ' '}, digits("25720")}));
    const std::string raw = writeFile("remload.raw", loader), game = writeFile("remgame.bin", kGame);
    const std::string path = makeImage("trd", "remload.trd", "-n loader '" + raw + "' -n game -t C '" + game + "'");
    const Program program = programOf(openImage(path));
    ASSERT_EQ(program.codeFiles.size(), 1u);
    EXPECT_EQ(program.codeFiles[0].address, 25720);
    EXPECT_NE(disassemblyText(program).find("CODE file \"game\": 8 bytes at 25720\n"), std::string::npos)
        << disassemblyText(program);
}

namespace {

// A menu loader whose two CODE files overlap: line 10 loads the help at
// 28988, which line 20 runs; line 60 loads the game at 28000, over it,
// and line 70 runs that. Line 5 calls the help's address before any LOAD.
const char* const kMenu =
    "5 IF INKEY$=\"q\" THEN RANDOMIZE USR 28988\n"
    "10 LOAD \"help\" CODE 28988\n"
    "20 RANDOMIZE USR 28988\n"
    "30 IF INKEY$<>\"g\" THEN GO TO 10\n"
    "60 LOAD \"game\" CODE 28000\n"
    "70 RANDOMIZE USR 28000\n";

Program menuProgram() {
    const std::vector<u8> help = {0x3E, 0x01, 0xC9};  // ld a,1 / ret
    std::vector<u8> game(1200, 0x00);                   // nops, then ret
    game.back() = 0xC9;
    const std::string raw = writeFile("menu.raw", zmakebasProgram("menu", kMenu));
    const std::string args = "-n menu '" + raw + "' -n help -t C '" + writeFile("help.bin", help) + "' -n game -t C '" +
                             writeFile("game.bin", game) + "'";
    return programOf(openImage(makeImage("trd", "menu.trd", args)));
}

// The heading of the area a USR call of line `line` opens.
std::string headingFor(const Program& program, u16 line) {
    for (const UsrCall& call : usrCalls(program.basic))
        if (call.basicLine == line) {
            const std::optional<CodeArea> area = areaAt(program, call.target, call.at);
            return area ? area->heading : "nothing";
        }
    return "no call";
}

}  // namespace

TEST(LoadedCode, AUsrCallRunsTheFileLoadedLastBeforeIt) {
    Program program = menuProgram();
    ASSERT_EQ(program.codeFiles.size(), 2u);
    const std::string help = "CODE file \"help\": 3 bytes at 28988", game = "CODE file \"game\": 1200 bytes at 28000";
    EXPECT_EQ(headingFor(program, 20), help);
    EXPECT_EQ(headingFor(program, 70), game);
    // Before any LOAD: the program comes round to it later, and the file
    // loaded last is there then.
    EXPECT_EQ(headingFor(program, 5), game);
    // Each file is traced from the calls that run it: the help from 28988,
    // the game from 28000 only (line 5's call runs it, at an address the
    // game holds as code).
    const std::string text = disassemblyText(program);
    const std::size_t helpAt = text.find(help), gameAt = text.find(game);
    ASSERT_NE(helpAt, std::string::npos) << text;
    ASSERT_NE(gameAt, std::string::npos) << text;
    EXPECT_NE(text.find("            usr28988:\n28988 713c  3e 01        ld a,001h", helpAt), std::string::npos) << text;
    EXPECT_NE(text.find("            usr28000:\n", gameAt), std::string::npos) << text;
    EXPECT_NE(text.find("            usr28988:\n", gameAt), std::string::npos) << text;

    // An edit that moves the lines keeps each LOAD where it stands among
    // them: a line put before them all, longer than lines 20 to 60.
    std::vector<u8> body(80, 'x');
    body.front() = 0xEA;
    body.back() = 0x0D;
    program.basic = concat({{0x00, 0x01, static_cast<u8>(body.size()), 0x00}, body, program.basic});  // 1 REM xxx...
    EXPECT_EQ(headingFor(program, 20), help);
    EXPECT_EQ(headingFor(program, 70), game);
    // Line 10 gone: the program no longer loads the help.
    const std::vector<LineSpan> lines = programLines(program.basic);
    ASSERT_EQ(lines[2].number, 10);
    program.basic.erase(program.basic.begin() + static_cast<std::ptrdiff_t>(lines[2].begin),
                        program.basic.begin() + static_cast<std::ptrdiff_t>(lines[2].bodyEnd));
    EXPECT_EQ(headingFor(program, 20), game);
}

