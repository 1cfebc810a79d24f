// Machine code through the whole program: --prog, --print --addresses and
// --disassemble, a snapshot's heading line, and the viewer's m, d and D
// keys with the disassembly screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/disassembly_text.h"
#include "app/exit_status.h"
#include "console/driver.h"
#include "container_helpers.h"
#include "snapshot_bytes.h"
#include "viewer_harness.h"

using namespace harness;
using containers::concat;

namespace {

constexpr Process kPipe{.outIsTerminal = false};

std::vector<u8> number(unsigned value) {
    std::vector<u8> bytes;
    for (const char c : std::to_string(value)) bytes.push_back(static_cast<u8>(c));
    return concat({bytes, {0x0E, 0, 0, static_cast<u8>(value & 0xFF), static_cast<u8>(value >> 8), 0}});
}

// 5 RANDOMIZE USR 23908 (line 10's REM body with TR-DOS's PROG), 7
// RANDOMIZE USR 15619, 10 REM with code: ld a,2 / out (254),a / ret.
const std::vector<u8> kCode = concat({
    basicLine(5, concat({{0xF9, 0xC0}, number(23908), {0x0D}})),
    basicLine(7, concat({{0xF9, 0xC0}, number(15619), {0x0D}})),
    basicLine(10, {0xEA, 0x3E, 0x02, 0xD3, 0xFE, 0xC9, 0x0D}),
});

std::string codeFile() { return writeTemp("code.hobeta", hobetaFile(kCode)); }

std::string rowsOf(const Frame& f, int from, int to) {
    std::string text;
    for (int y = from; y <= to; ++y) text += f.row(y).substr(0, f.row(y).find_last_not_of(' ') + 1) + "\n";
    return text;
}

}  // namespace

TEST(MachineCodeModes, AddressesCountFromTheOriginsProgOrFromProg) {
    const struct {
        std::vector<std::string> extra;
        const char* first;
    } cases[] = {
        {{}, "23867     5 RANDOMIZE USR 23908\n"},
        {{"--prog=23755"}, "23755     5 RANDOMIZE USR 23908\n"},
        {{"--prog", "40000"}, "40000     5 RANDOMIZE USR 23908\n"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {testConfigPath(), "--print", "--addresses", codeFile()};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const ViewerRun run = runWithArgs(args, {}, 80, 25, kPipe);
        EXPECT_EQ(run.status, kExitOk);
        EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1), c.first);
    }
    // Without --addresses the listing is as it always was.
    const ViewerRun plain = runWithArgs({testConfigPath(), "--print", "--prog=30000", codeFile()}, {}, 80, 25, kPipe);
    EXPECT_EQ(plain.out.substr(0, plain.out.find('\n') + 1), "    5 RANDOMIZE USR 23908\n");
}

TEST(MachineCodeModes, AProgOutsideRamIsAUsageError) {
    for (const char* bad : {"--prog=16383", "--prog=65536", "--prog=abc", "--prog=", "--prog=-1", "--prog=0x5CCB"}) {
        const ViewerRun run = runWithArgs({testConfigPath(), bad, codeFile()}, {}, 80, 25, kPipe);
        EXPECT_EQ(run.status, kExitUsage) << bad;
        EXPECT_EQ(run.err.rfind("kelmot: --prog must be an address from 16384 to 65535, not '", 0), 0u) << run.err;
        EXPECT_EQ(run.out, "") << bad;
    }
}

TEST(MachineCodeModes, DisassembleFollowsTheListing) {
    const ViewerRun run = runWithArgs({testConfigPath(), "--print", "--disassemble", codeFile()}, {}, 80, 25, kPipe);
    EXPECT_EQ(run.status, kExitOk);
    const std::string tail = run.out.substr(run.out.find("\n\n") + 2);
    EXPECT_EQ(tail,
              "Line 10 REM: 5 bytes at 23908\n"
              "            usr23908:\n"
              "23908 5d64  3e 02        ld a,002h                         >.\n"
              "23910 5d66  d3 fe        out (0feh),a                      ..\n"
              "23912 5d68  c9           ret                               .\n"
              "\n" +
                  std::string(kFlowRule) + "\n");
}

TEST(MachineCodeModes, ASnapshotsPrintStartsWithWhereItStopped) {
    snapshots::Sna sna(23755, kCode);
    sna.state(7, 1, 8);
    const std::string path = writeTemp("stopped.sna", sna.bytes());
    const ViewerRun run = runWithArgs({testConfigPath(), "--print", path}, {}, 80, 25, kPipe);
    EXPECT_EQ(run.status, kExitOk);
    EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1), "Stopped at 7:1: 9 STOP statement\n");
    // The viewer says it in the title row and marks line 7's number.
    const ViewerRun view = runWithArgs({testConfigPath(), path}, {'q'});
    ASSERT_FALSE(view.frames.empty());
    const Frame& f = view.frames[0];
    EXPECT_NE(f.row(1).find("AT 7:1  9 STOP statement"), std::string::npos) << f.row(1);
    EXPECT_NE(f.at(5, 3).attr, f.at(5, 2).attr) << "line 7's number is marked, line 5's is not";
}

TEST(MachineCodeModes, TheViewersKeysShowAddressesAndDisassemble) {
    using namespace conio;
    // Longer than the screen, so that j and k move the top line.
    std::vector<u8> program = kCode;
    for (unsigned n = 100; n < 130; ++n) program = concat({program, printLine(n, "\"x\"")});
    const ViewerRun run =
        runViewer(hobetaFile(program), {'m', 'd', kEsc, 'j', 'j', 'd', kEsc, 'k', 'D', 'k', 'D', 'q'}, 80, 25);
    ASSERT_GE(run.frames.size(), 12u);
    EXPECT_EQ(run.frames[1].row(2).substr(0, 30), "23867     5 RANDOMIZE USR 2390");
    // With the addresses, a USR call into the program has its digits
    // marked; one into the ROM (line 7) has not; nor has any before m.
    const u8 digits = run.frames[0].at(21, 2).attr;
    EXPECT_NE(run.frames[1].at(27, 2).attr, digits);
    EXPECT_EQ(run.frames[1].at(31, 2).attr, run.frames[1].at(27, 2).attr);
    EXPECT_EQ(run.frames[1].at(27, 3).attr, digits);
    EXPECT_EQ(rowsOf(run.frames[2], 1, 2), "Line 5 has no REM\n\n");
    EXPECT_EQ(run.frames[3].row(2).substr(0, 12), "23867     5 ");
    const std::string lineTen =
        "            usr23908:\n"
        "23908 5d64  3e 02        ld a,002h                         >.\n"
        "23910 5d66  d3 fe        out (0feh),a                      ..\n"
        "23912 5d68  c9           ret                               .\n";
    EXPECT_EQ(rowsOf(run.frames[6], 1, 5), "Line 10 REM: 5 bytes at 23908\n" + lineTen);
    EXPECT_EQ(run.frames[7].row(2).substr(0, 12), "23903    10 ") << "Esc: back where the listing was";
    EXPECT_EQ(run.frames[9].row(25).substr(0, 50), "USR 15619: TR-DOS entry 15619, outside the program");
    EXPECT_EQ(rowsOf(run.frames[11], 1, 5), "Line 10 REM: 5 bytes at 23908\n" + lineTen);
}

// h shows the bytes in hex from the address on top, and the code again
// from there: the disassembly opened at a USR target 16 bytes into a REM.
TEST(MachineCodeModes, HexKeepsTheAddressOnTop) {
    std::vector<u8> body = {0xEA};
    body.resize(17, 0x00);
    body = concat({body, {0x3E, 0x02, 0xD3, 0xFE, 0xC9, 0x0D}});
    const std::vector<u8> program = concat({
        basicLine(5, concat({{0xF9, 0xC0}, number(23924), {0x0D}})),
        basicLine(7, concat({{0xF9, 0xC0}, number(15619), {0x0D}})),
        basicLine(10, body),
    });
    const ViewerRun run = runViewer(hobetaFile(program), {'D', 'h', 'h', 'q'}, 80, 25);
    ASSERT_GE(run.frames.size(), 4u);
    EXPECT_EQ(run.frames[1].row(1).substr(0, 30), "Line 10 REM: 21 bytes at 23908");
    EXPECT_EQ(run.frames[1].row(2).substr(0, 21), "            usr23924:");
    EXPECT_EQ(run.frames[2].row(2).substr(0, 27), "23924 5d74  3e 02 d3 fe c9 ") << "h: the hex of the address on top";
    EXPECT_EQ(run.frames[3].row(2).substr(0, 21), "            usr23924:") << "h again: the code there";
}

// Tab selects the USR addresses too; Enter on one opens the disassembly
// there, Backspace comes back to the listing (the call still selected);
// Tab then takes the next one, outside the program, which Enter names on
// the notice row.
TEST(MachineCodeModes, UsrAddressesAreSelectedAndFollowedLikeJumps) {
    using namespace conio;
    const ViewerRun run = runViewer(hobetaFile(kCode), {kTab, kEnter, kBackspace, kTab, kEnter, 'q'}, 80, 25);
    ASSERT_GE(run.frames.size(), 6u);
    // The first USR address selected: its digits inverted.
    EXPECT_NE(run.frames[1].at(22, 2).attr, run.frames[0].at(22, 2).attr);
    EXPECT_EQ(run.frames[2].row(1).substr(0, 29), "Line 10 REM: 5 bytes at 23908");
    EXPECT_EQ(run.frames[3].row(2).substr(0, 25), "    5 RANDOMIZE USR 23908") << "Backspace: the listing again";
    EXPECT_EQ(run.frames[5].row(25).substr(0, 50), "USR 15619: TR-DOS entry 15619, outside the program");
}

// m marks USR VAL "n" into the program as it marks USR n: the string, its
// quotes too, in the listing's colours exchanged.
TEST(MachineCodeModes, AddressesMarkUsrValIntoTheProgram) {
    // 5 RANDOMIZE USR VAL "23887" (line 10's REM body), 10 REM ret.
    const std::vector<u8> program = concat({
        basicLine(5, {0xF9, 0xC0, 0xB0, '"', '2', '3', '8', '8', '7', '"', 0x0D}),
        basicLine(10, {0xEA, 0xC9, 0x0D}),
    });
    const ViewerRun run = runViewer(hobetaFile(program), {'m', 'q'}, 80, 25);
    ASSERT_GE(run.frames.size(), 2u);
    const std::string row = run.frames[1].row(2);
    const std::size_t at = row.find("\"23887\"");
    ASSERT_NE(at, std::string::npos) << row;
    const u8 text = kTestConfig[3];
    const u8 marked = static_cast<u8>((text << 4) | (text >> 4));
    for (std::size_t i = at; i < at + 7; ++i) EXPECT_EQ(run.frames[1].at(static_cast<int>(i) + 1, 2).attr, marked) << i;
    const std::size_t before = run.frames[0].row(2).find("\"23887\"");
    EXPECT_NE(run.frames[0].at(static_cast<int>(before) + 2, 2).attr, marked) << "not marked before m";
}
