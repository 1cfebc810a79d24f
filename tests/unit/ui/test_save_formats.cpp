// F2 in the format given with --format when the viewer opens: the dialog
// names it, and the file holds what --format prints for the program (F2's
// text file stays as it was without --format).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/driver.h"
#include "container_helpers.h"
#include "viewer_harness.h"

using namespace harness;
using namespace conio;

namespace {

bool shows(const Frame& frame, const std::string& text) { return frame.shows(text); }

TEST(SaveFormats, F2SavesWhatTheFormatPrints) {
    struct Case {
        const char* format;
        const char* prompt;
        const char* notice;  // on the key bar after the save, "" for none
    };
    const Case cases[] = {
        {"--format=zmakebas", "Save zmakebas text as:", "1 thing cannot go back; kelmot --format=zmakebas FILE names them"},
        {"--format=html", "Save HTML page as:", ""},
        {"--format=text", "Save file as:", ""},
    };
    // Line 20's hidden number differs from its digits: it cannot go back.
    std::vector<u8> program = containers::zmakebasProgram("save-formats", "10 PRINT \"\\a`<&>\": REM x\n");
    const std::vector<u8> lying = basicLine(20, {0xF5, '0', 0x0E, 0, 0, 5, 0, 0, 0x0D});
    program.insert(program.end(), lying.begin(), lying.end());
    const std::string file = writeTemp("save-formats.hobeta", hobetaFile(program, "saver"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        const std::string out = writeTemp("saved-format", {});
        std::vector<int> keys = {kF2};
        for (char ch : out) keys.push_back(static_cast<unsigned char>(ch));
        keys.insert(keys.end(), {kEnter, kEsc});
        const ViewerRun run = runWithArgs({testConfigPath(), c.format, file}, keys);
        ASSERT_EQ(run.status, 0);
        EXPECT_TRUE(shows(run.frames[1], c.prompt));
        const Frame& afterSave = run.frames[keys.size() - 1];  // before Esc
        EXPECT_EQ(shows(afterSave, "cannot go back"), *c.notice != '\0');
        if (*c.notice != '\0') {
            EXPECT_TRUE(shows(afterSave, c.notice));
        }
        const std::vector<u8> saved = containers::readFile(out);
        const ViewerRun printed = runWithArgs({testConfigPath(), c.format, "--print", file}, {}, 80, 25,
                                              Process{.outIsTerminal = false});
        if (std::string(c.format) == "--format=text") {
            // The text file F2 has always written: code page 437, CR LF.
            EXPECT_NE(std::string(saved.begin(), saved.end()).find("   10 PRINT \"[144]`<&>\":REM [skiped]\r\n"),
                      std::string::npos);
        } else {
            EXPECT_EQ(std::string(saved.begin(), saved.end()), printed.out);
        }
    }
}

// A format that cannot hold the program (a Spectrum program as a ZX81
// .p file) says so on the key bar; no dialog opens and nothing is written.
TEST(SaveFormats, F2RefusesAFormatThatCannotHoldTheProgram) {
    const std::string file = writeTemp("spectrum.hobeta", hobetaFile(printLine(10, "x")));
    const ViewerRun run = runWithArgs({testConfigPath(), "--format=p", file}, {kF2, kEsc});
    ASSERT_EQ(run.status, 0);
    ASSERT_GE(run.frames.size(), 2u);
    EXPECT_TRUE(shows(run.frames[1], "Not saved: only a ZX81 program is written as a .p file"));
    EXPECT_FALSE(shows(run.frames[1], "Save ZX81 program as:"));
}

}  // namespace
