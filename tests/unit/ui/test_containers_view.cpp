// Containers through the whole program: the catalogue screen, picking a
// program and coming back, PROGRAM on the command line, --list, several
// programs printed; and the reading aids that need a program's extras
// (the audit, the variables).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "container_helpers.h"
#include "formats/hobeta.h"
#include "viewer_harness.h"

using namespace harness;
using namespace conio;

namespace {

const char* const kTwoPrograms = "-n menu -a 10 menu.raw -n listing listing.raw -n game -t C code.bin";

std::string twoProgramImage() { return containers::makeImage("trd", "two.trd", kTwoPrograms); }

bool rowStarts(const Frame& f, int y, const std::string& text) { return f.row(y).rfind(text, 0) == 0; }

TEST(CatalogueScreen, PickAProgramGoBackAndQuit) {
    const std::string image = twoProgramImage();
    ViewerRun run = runWithArgs({testConfigPath(), image}, {kDown, kEnter, kEsc, kF10});
    ASSERT_EQ(run.status, 0);
    ASSERT_GE(run.frames.size(), 4u);
    const Frame& catalogue = run.frames[0];
    EXPECT_TRUE(rowStarts(catalogue, 1, "TR-DOS image: ")) << catalogue.row(1);
    EXPECT_TRUE(rowStarts(catalogue, 3, "#1  menu")) << catalogue.row(3);
    // The selection in the listing colour with its nibbles exchanged; the
    // code file, which opens too, in the listing colour.
    const u8 listing = kTestConfig[3];
    EXPECT_EQ(catalogue.at(2, 3).attr, static_cast<u8>((listing << 4) | (listing >> 4)));
    EXPECT_EQ(catalogue.at(2, 4).attr, listing);
    EXPECT_EQ(catalogue.at(2, 5).attr, listing);
    EXPECT_NE(catalogue.row(25).find("Quit"), std::string::npos);
    // Down, Enter: the second program's listing, its title as HoBeta shows it.
    EXPECT_TRUE(rowStarts(run.frames[2], 1, "NAME: listing .B")) << run.frames[2].row(1);
    // Esc: the catalogue again, the same program selected.
    const Frame& back = run.frames[3];
    EXPECT_TRUE(rowStarts(back, 1, "TR-DOS image: "));
    EXPECT_EQ(back.at(2, 4).attr, static_cast<u8>((listing << 4) | (listing >> 4)));
}

// A code file opens its disassembly, traced from its start; h shows its
// bytes in hex; Esc comes back to the catalogue.
TEST(CatalogueScreen, ACodeFileOpensItsDisassemblyAndHexView) {
    const std::string image = twoProgramImage();
    ViewerRun run = runWithArgs({testConfigPath(), image}, {kDown, kDown, kEnter, 'h', kEsc, kF10});
    ASSERT_EQ(run.status, 0);
    ASSERT_GE(run.frames.size(), 6u);
    EXPECT_TRUE(rowStarts(run.frames[3], 1, "CODE file \"game\": 300 bytes at 32768")) << run.frames[3].row(1);
    EXPECT_TRUE(rowStarts(run.frames[3], 2, "32768 8000  ")) << run.frames[3].row(2);
    const std::vector<u8> code = containers::readFile(containers::fixtures().path("code.bin"));
    char hex[64];
    std::snprintf(hex, sizeof hex, "32768 8000  %02x %02x %02x %02x %02x %02x %02x %02x ", code[0], code[1], code[2],
                  code[3], code[4], code[5], code[6], code[7]);
    EXPECT_TRUE(rowStarts(run.frames[4], 2, hex)) << run.frames[4].row(2);
    EXPECT_TRUE(rowStarts(run.frames[5], 1, "TR-DOS image: ")) << run.frames[5].row(1);
}

// More programs than rows: a click on the key bar is the key named under
// it, not a pick of the entry the row would hold below the visible ones.
TEST(CatalogueScreen, AClickOnTheKeyBarIsTheKeyNamedThere) {
    std::string args;
    for (int i = 1; i <= 30; ++i) args += " -n p" + std::to_string(i) + " listing.raw";
    const std::string image = containers::makeImage("trd", "thirty.trd", args);
    struct Case {
        int x;          // 0-based column of the click on the bar row
        bool opens;     // the first program's listing opens, else the run ends
    };
    for (const Case& c : {Case{2, true}, Case{13, false}, Case{23, false}}) {
        const Event press = Event::ofPointer(PointerAction::Press, 1, c.x, 24);
        const Event release = Event::ofPointer(PointerAction::Release, 1, c.x, 24);
        ViewerRun run = runWithArgs({testConfigPath(), image}, {}, 80, 25,
                                    Process{.events = {press, release, Event::ofKey(kF10)}});
        ASSERT_EQ(run.status, 0) << c.x;
        bool listing = false;
        for (const Frame& f : run.frames) listing = listing || rowStarts(f, 1, "NAME: ");
        EXPECT_EQ(listing, c.opens) << c.x;
        if (c.opens) {
            EXPECT_TRUE(rowStarts(run.frames[2], 1, "NAME: p1 ")) << run.frames[2].row(1);
        } else {
            // Quitting reads nothing after the click.
            EXPECT_EQ(run.frames.size(), 3u) << c.x;
        }
    }
}

TEST(CatalogueScreen, ProgramNamedOnTheCommandLine) {
    const std::string image = twoProgramImage();
    for (const char* name : {"#2", "listing", "listing.B"}) {
        ViewerRun run = runWithArgs({testConfigPath(), image, name}, {kEsc});
        ASSERT_EQ(run.status, 0) << name;
        ASSERT_FALSE(run.frames.empty());
        EXPECT_TRUE(rowStarts(run.frames[0], 1, "NAME: listing .B")) << name << ": " << run.frames[0].row(1);
    }
    ViewerRun none = runWithArgs({testConfigPath(), image, "nosuch"}, {kEsc});
    EXPECT_EQ(none.status, 1);
    EXPECT_EQ(none.out, "kelmot: no BASIC program nosuch in " + image + "\n");
}

TEST(Containers, ListAndPrintSeveralPrograms) {
    const std::string image = twoProgramImage();
    const Process pipe{.outIsTerminal = false};
    ViewerRun list = runWithArgs({testConfigPath(), "--list", image}, {}, 80, 25, pipe);
    EXPECT_EQ(list.status, 0);
    EXPECT_NE(list.out.find("#3  game      C"), std::string::npos) << list.out;
    ViewerRun print = runWithArgs({testConfigPath(), image}, {}, 80, 25, pipe);
    EXPECT_EQ(print.status, 0);
    const auto first = print.out.find("== 1 menu ==\n");
    const auto second = print.out.find("== 2 listing ==\n");
    ASSERT_NE(first, std::string::npos) << print.out;
    ASSERT_NE(second, std::string::npos);
    EXPECT_LT(first, second);
    EXPECT_EQ(print.out.find("== 3"), std::string::npos);
}

// ---------------------------------------------------------------- audit

// 10 PRINT 0 (stored 24999): PRINT 5 (stored 5): GO TO 20 (stored 20)
std::vector<u8> lyingProgram() {
    const std::vector<u8> body = {0xF5, '0', 0x0E, 0, 0, 0xA7, 0x61, 0, ':', 0xF5, '5', 0x0E, 0, 0, 5, 0, 0,
                                  ':',  0xEC, '2', '0', 0x0E, 0, 0, 20, 0, 0, 0x0D};
    std::vector<u8> program = basicLine(10, body);
    const std::vector<u8> more = numberedProgram(40);
    program.insert(program.end(), more.begin(), more.end());
    const std::vector<u8> last = basicLine(900, {0xF5, '1', 0x0E, 0, 0, 2, 0, 0, 0x0D});
    program.insert(program.end(), last.begin(), last.end());
    return program;
}

TEST(Audit, PrintsOneLinePerLyingNumber) {
    const std::string file = writeTemp("lying.hobeta", hobetaFile(lyingProgram()));
    ViewerRun run = runWithArgs({testConfigPath(), "--audit", file}, {}, 80, 25, Process{.outIsTerminal = false});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "10:1\t0\t24999\n900:1\t1\t2\n");
}

TEST(Audit, MarksTheDigitsCountsThemAndJumps) {
    ViewerRun run = runViewer(hobetaFile(lyingProgram()), {'a', ']', '[', 'a', kEsc});
    ASSERT_EQ(run.status, 0);
    const Frame& on = run.frames[1];
    const u8 chars = kTestConfig[3];
    // "   10 PRINT 0": the 0 in column 13 marked, the 5 and the 20 not.
    EXPECT_EQ(on.row(2).substr(0, 13), "   10 PRINT 0");
    EXPECT_EQ(on.at(13, 2).attr, static_cast<u8>((chars << 4) | (chars >> 4)));
    EXPECT_EQ(on.at(21, 2).attr, chars);  // the 5
    EXPECT_NE(on.row(1).find("Lying: 2"), std::string::npos) << on.row(1);
    // ] brings line 900 to the top, [ goes back to line 10.
    EXPECT_TRUE(rowStarts(run.frames[2], 2, "  900 PRINT 1")) << run.frames[2].row(2);
    EXPECT_TRUE(rowStarts(run.frames[3], 2, "   10 PRINT 0"));
    // Off again: the screen as it was.
    EXPECT_TRUE(run.frames[4].cells == run.frames[0].cells);
}

// ---------------------------------------------------------------- variables

TEST(Variables, ShownAfterTheListingAndPrinted) {
    // a = 5; n$ = "Hi"; end of the area.
    const std::vector<u8> vars = {0x61, 0, 0, 5, 0, 0, 0x4E, 2, 0, 'H', 'i', 0x80};
    const std::vector<u8> file = hobetaWithVariables(numberedProgram(3), vars);
    ViewerRun run = runViewer(file, {'v', 'v', kEsc});
    ASSERT_EQ(run.status, 0);
    const Frame& on = run.frames[1];
    EXPECT_TRUE(rowStarts(on, 5, "---- variables ----")) << on.row(5);
    EXPECT_TRUE(rowStarts(on, 6, "a = 5")) << on.row(6);
    EXPECT_TRUE(rowStarts(on, 7, "n$ = \"Hi\"")) << on.row(7);
    EXPECT_TRUE(run.frames[2].cells == run.frames[0].cells);

    const std::string path = writeTemp("vars.hobeta", file);
    ViewerRun print = runWithArgs({testConfigPath(), "-p", "--vars", path}, {}, 80, 25, Process{.outIsTerminal = false});
    EXPECT_NE(print.out.find("   30 PRINT \"line 2\"\n---- variables ----\na = 5\nn$ = \"Hi\"\n"), std::string::npos)
        << print.out;
}

// F2 saves what the screen shows: the variables when they are on, whether
// the Spectrum's characters are drawn as glyphs or not.
TEST(Variables, SavedByF2WithOrWithoutTheSpectrumsCharacters) {
    const std::vector<u8> vars = {0x61, 0, 0, 5, 0, 0, 0x80};
    const std::vector<u8> file = hobetaWithVariables(numberedProgram(2), vars);
    for (const std::vector<int>& aids : {std::vector<int>{'v'}, std::vector<int>{'v', 'u'}}) {
        const std::string out = writeTemp("vars.txt", {});
        std::vector<int> keys = aids;
        keys.push_back(kF2);
        for (char ch : out) keys.push_back(static_cast<unsigned char>(ch));
        keys.insert(keys.end(), {kEnter, kEsc});
        ViewerRun run = runViewer(file, keys);
        ASSERT_EQ(run.status, 0);
        const std::vector<u8> saved = containers::readFile(out);
        const std::string text(saved.begin(), saved.end());
        EXPECT_NE(text.find("   20 PRINT \"line 1\"\r\n---- variables ----\r\na = 5\r\n"), std::string::npos)
            << aids.size() << " aids: " << text;
    }
}

}  // namespace
