// --format=zmakebas names every line whose hidden numbers zmakebas would
// make otherwise (its own arithmetic, its own idea of where a number is),
// and every literal USR call into a program that zmakebas's tape moves. A
// number case is checked against zmakebas itself: warned exactly when the
// rebuilt bytes differ.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/exit_status.h"
#include "container_helpers.h"
#include "viewer_harness.h"

using namespace harness;

namespace {

constexpr Process kPipe{.outIsTerminal = false};

ViewerRun printed(const std::string& file) {
    return runWithArgs({"kelmot", "--format=zmakebas", file}, {}, 80, 25, kPipe);
}

TEST(ZmakebasChangedNumbers, WarnedExactlyWhenZmakebasChangesThem) {
    struct Case {
        const char* name;
        std::vector<u8> body;  // of line 10
        const char* warnings;
    };
    const Case cases[] = {
        {"the ROM's .7", {0xF5, '.', '7', 0x0E, 0x80, 0x33, 0x33, 0x33, 0x34, 0x0D},
         "kelmot: line 10: hidden number .7 is stored as 80 33 33 33 34; zmakebas makes 80 33 33 33 33 of its digits "
         ".7\n"},
        {"the ROM's 0.25", {0xF5, '0', '.', '2', '5', 0x0E, 0x7E, 0x7F, 0xFF, 0xFF, 0xFF, 0x0D},
         "kelmot: line 10: hidden number .25 is stored as 7E 7F FF FF FF; zmakebas makes 7F 00 00 00 00 of its digits "
         "0.25\n"},
        {"zmakebas's .7", {0xF5, '.', '7', 0x0E, 0x80, 0x33, 0x33, 0x33, 0x33, 0x0D}, ""},
        {"digits in a name", {0xF1, 's', 't', '3', '5', '=', '5', '6', 0x0E, 0, 0, 56, 0, 0, 0x0D},
         "kelmot: line 10: zmakebas reads 5 as a number and adds a hidden number the line does not have\n"},
        // zmakebas made this one itself: it gives the 5 back.
        {"zmakebas's own st35", {0xF1, 's', 't', '3', '5', 0x0E, 0, 0, 5, 0, 0, '=', '1', 0x0E, 0, 0, 1, 0, 0, 0x0D},
         ""},
        {"a space in the digits", {0xF5, '1', ' ', '0', '0', '0', 0x0E, 0, 0, 0xE8, 0x03, 0, 0x0D},
         "kelmot: line 10: zmakebas reads 1 as a number and adds a hidden number the line does not have\n"
         "kelmot: line 10: hidden number 1000 is stored as 00 00 E8 03 00; zmakebas makes 00 00 00 00 00 of its "
         "digits 000\n"},
        {"a space before the marker", {0xF5, '5', ' ', 0x0E, 0, 0, 5, 0, 0, 0x0D},
         "kelmot: line 10: zmakebas reads 5 as a number and adds a hidden number the line does not have\n"
         "kelmot: line 10: hidden number 5 does not stand right behind digits zmakebas reads; it is lost or moves\n"},
        {"BIN", {0xF5, 0xC4, '1', '0', '1', 0x0E, 0, 0, 5, 0, 0, 0x0D}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<u8> program = basicLine(10, c.body);
        const ViewerRun run = printed(writeTemp("changed.hobeta", hobetaFile(program, "prog")));
        EXPECT_EQ(run.status, kExitOk);
        EXPECT_EQ(run.err, c.warnings);
        const std::vector<u8> again = containers::zmakebasProgram("changed-again", run.out);
        EXPECT_EQ(again != program, !std::string(c.warnings).empty()) << run.out;
    }
}

// zmakebas stops at a number it cannot store; the digits read as 0 on the
// Spectrum, whose hidden number is 0.
TEST(ZmakebasChangedNumbers, NumberZmakebasCannotStoreIsNamed) {
    const std::vector<u8> program =
        basicLine(10, {0xF5, '1', 'E', '-', '3', '9', 0x0E, 0, 0, 0, 0, 0, 0x0D});
    const ViewerRun run = printed(writeTemp("refused.hobeta", hobetaFile(program, "prog")));
    EXPECT_EQ(run.err, "kelmot: line 10: zmakebas cannot make five bytes of the number 1E-39; it makes no program\n");
}

// A TR-DOS program stands at PROG 23867, a tape's at 23755: the code in the
// REM of line 10 starts at 23886 on the disk, 23774 on the tape.
TEST(ZmakebasChangedNumbers, UsrIntoTheProgramMovesWithIt) {
    const std::string text =
        "10 RANDOMIZE USR 23886: REM code\n"
        "20 RANDOMIZE USR VAL \"23887\": RANDOMIZE USR 15619: RANDOMIZE USR 0\n"
        "30 RANDOMIZE USR 23774: RANDOMIZE USR 60000\n";
    const std::vector<u8> program = containers::zmakebasProgram("usr", text);
    const ViewerRun disk = printed(writeTemp("usr.hobeta", hobetaFile(program, "prog")));
    EXPECT_EQ(disk.err,
              "kelmot: line 10: USR 23886 calls into the program at PROG 23867; zmakebas's tape loads it at PROG "
              "23755, 112 bytes lower, and the call misses\n"
              "kelmot: line 20: USR VAL \"23887\" calls into the program at PROG 23867; zmakebas's tape loads it at "
              "PROG 23755, 112 bytes lower, and the call misses\n");
    const std::string source = containers::writeFile("usr-tape.bas", std::vector<u8>(text.begin(), text.end()));
    const std::string tape = containers::tempPath("usr.tap");
    containers::run("zmakebas -n usr -o '" + tape + "' '" + source + "'");
    EXPECT_EQ(printed(tape).err, "");
}

}  // namespace
