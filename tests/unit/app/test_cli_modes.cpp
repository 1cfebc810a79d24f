// Start-up without a screen: --help and --version, --print and printing
// into a pipe, --save, and where each message goes (standard error, so that
// standard output holds nothing but the listing).
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/exit_status.h"
#include "app/usage.h"
#include "console/driver.h"
#include "export/export.h"
#include "viewer_harness.h"

using namespace harness;
namespace fs = std::filesystem;

namespace {

const std::vector<u8> kTwoLines = [] {
    std::vector<u8> p = printLine(10, "\"hi\"");
    const std::vector<u8> second = printLine(20, "\"there\"");
    p.insert(p.end(), second.begin(), second.end());
    return p;
}();

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

constexpr Process kPipe{.outIsTerminal = false};

TEST(Screenless, HelpAndVersionGoToStandardOutput) {
    struct Case {
        std::vector<std::string> args;
        std::string out;
    };
    const Case cases[] = {
        {{"kelmot", "--help"}, app::helpText()},
        {{"kelmot", "-h", "no-such-file"}, app::helpText()},
        {{"kelmot", "--version"}, "kelmot 0.6b\n"},
        {{"kelmot", "no-such-file", "--version"}, "kelmot 0.6b\n"},
    };
    for (const Case& c : cases) {
        const ViewerRun run = runWithArgs(c.args, {});
        EXPECT_EQ(run.status, kExitOk) << c.args[1];
        EXPECT_EQ(run.out, c.out) << c.args[1];
        EXPECT_EQ(run.err, "") << c.args[1];
    }
    EXPECT_NE(app::helpText().find("Exit status:"), std::string::npos);
    EXPECT_NE(app::helpText().find("F10, q"), std::string::npos);
}

TEST(Screenless, CommandLineMistakesAreOneLineAndStatusTwo) {
    const std::string file = writeTemp("two.hobeta", hobetaFile(kTwoLines));
    const std::vector<std::vector<std::string>> cases = {
        {"kelmot", "--bogus", file}, {"kelmot", file, "--width=10"}, {"kelmot", "--print"}, {"kelmot", "--"}};
    for (const auto& args : cases) {
        const ViewerRun run = runWithArgs(args, {conio::kEsc});
        EXPECT_EQ(run.status, kExitUsage) << args[1];
        EXPECT_EQ(run.out, "") << args[1];
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        EXPECT_TRUE(run.frames.empty()) << args[1];
    }
    EXPECT_EQ(runWithArgs({"kelmot", "--print"}, {}).err, "kelmot: no file named; see 'kelmot --help'\n");
}

// The start-up messages keep their words; without a screen they go to
// standard error, whether printing was asked for or standard output is a
// pipe.
TEST(Screenless, StartUpMessagesGoToStandardError) {
    const std::string cfg = testConfigPath();
    const std::string text = writeTemp("text.txt", {'h', 'e', 'l', 'l', 'o'});
    const std::string empty = writeTemp("empty.hobeta", hobetaFile({}));
    const std::string missing = testing::TempDir() + "/no-such-file";
    const std::pair<std::string, std::string> cases[] = {
        {missing, "Can't open file " + missing + "\n"},
        {text, text + " isn't HoBeta Basic file\n"},
        {empty, empty + ": no BASIC program after the header\n"},
    };
    for (const auto& [file, message] : cases) {
        for (const auto& [args, process] : {std::pair{std::vector<std::string>{cfg, "--print", file}, Process{}},
                                            std::pair{std::vector<std::string>{cfg, file}, kPipe}}) {
            const ViewerRun run = runWithArgs(args, {}, 80, 25, process);
            EXPECT_EQ(run.status, kExitFailure) << message;
            EXPECT_EQ(run.err, message);
            EXPECT_EQ(run.out, "") << message;
        }
    }
}

TEST(Screenless, PrintsInsteadOfOpeningTheView) {
    const std::string cfg = testConfigPath();
    const std::string file = writeTemp("two.hobeta", hobetaFile(kTwoLines));
    const std::string listing = "   10 PRINT \"hi\"\n   20 PRINT \"there\"\n";
    struct Case {
        const char* what;
        std::vector<std::string> args;
        Process process;
    };
    const Case cases[] = {
        {"--print on a terminal", {cfg, "--print", file, "--color=never"}, {}},
        {"standard output a pipe", {cfg, file}, kPipe},
        {"its own program named", {cfg, file, "test"}, kPipe},
        {"its own program by row", {cfg, file, "#1"}, kPipe},
    };
    for (const Case& c : cases) {
        const ViewerRun run = runWithArgs(c.args, {conio::kEsc}, 80, 25, c.process);
        EXPECT_EQ(run.status, kExitOk) << c.what;
        EXPECT_EQ(run.out, listing) << c.what;
        EXPECT_EQ(run.err, "") << c.what;
        EXPECT_TRUE(run.frames.empty()) << c.what << ": the view was opened";
    }
}

TEST(Screenless, ColourWhenAskedOrOnATerminalWithoutNoColor) {
    const std::string cfg = testConfigPath();
    const std::string file = writeTemp("two.hobeta", hobetaFile(kTwoLines));
    struct Case {
        const char* colour;  // option, or nullptr for none
        Process process;
        bool coloured;
    };
    const Case cases[] = {
        {nullptr, {.outIsTerminal = true}, true},
        {nullptr, {.outIsTerminal = true, .noColor = true}, false},
        {nullptr, {.outIsTerminal = false}, false},
        {"--color=auto", {.outIsTerminal = true}, true},
        {"--color=auto", {.outIsTerminal = false}, false},
        {"--color", {.outIsTerminal = false}, true},
        {"--color=always", {.outIsTerminal = false, .noColor = true}, true},
        {"--color=never", {.outIsTerminal = true}, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {cfg, "-p", file};
        if (c.colour != nullptr) args.emplace_back(c.colour);
        const ViewerRun run = runWithArgs(args, {}, 80, 25, c.process);
        const std::string what = std::string(c.colour ? c.colour : "no option") + (c.process.outIsTerminal ? ", terminal" : ", pipe") +
                                 (c.process.noColor ? ", NO_COLOR" : "");
        ASSERT_EQ(run.status, kExitOk) << what;
        EXPECT_EQ(run.out.find('\x1b') != std::string::npos, c.coloured) << what;
        // A coloured line always ends with a reset.
        if (c.coloured) {
            EXPECT_NE(run.out.find("\x1b[0m\n"), std::string::npos) << what;
        }
    }
}

TEST(Screenless, OutputFailures) {
    const std::string cfg = testConfigPath();
    const std::string file = writeTemp("two.hobeta", hobetaFile(kTwoLines));
    struct Case {
        std::vector<std::string> args;
        int error, status;
        std::string err;
    };
    const Case cases[] = {
        {{cfg, "-p", file}, EPIPE, kExitBrokenPipe, ""},
        {{cfg, "--help"}, EPIPE, kExitBrokenPipe, ""},
        {{cfg, "-p", file}, ENOSPC, kExitFailure, "kelmot: can't write to standard output: No space left on device\n"},
        {{cfg, "--version"}, EIO, kExitFailure, "kelmot: can't write to standard output: Input/output error\n"},
    };
    for (const Case& c : cases) {
        const ViewerRun run = runWithArgs(c.args, {}, 80, 25, {.writeError = c.error});
        EXPECT_EQ(run.status, c.status) << c.args[1] << " " << c.error;
        EXPECT_EQ(run.err, c.err) << c.args[1] << " " << c.error;
    }
}

// Types `name` into the F2 window of a viewer `width` columns wide, after
// `before` (switch keys), and returns what was saved.
std::string savedByF2(const std::string& program, const std::string& name, int width, std::vector<int> before) {
    std::vector<int> keys = std::move(before);
    keys.push_back(conio::kF2);
    keys.insert(keys.end(), name.begin(), name.end());
    keys.push_back(conio::kEnter);
    keys.push_back(conio::kEsc);
    const ViewerRun run = runWithArgs({testConfigPath(), program}, keys, width, 25);
    EXPECT_EQ(run.status, kExitOk);
    return readFile(name);
}

TEST(Screenless, SaveWritesWhatF2Writes) {
    const std::string tour = KELMOT_SOURCE_DIR "/samples/tour.hobeta";
    const std::string f2 = testing::TempDir() + "/f2.txt", cli = testing::TempDir() + "/cli.txt";
    struct Case {
        const char* what;
        std::vector<std::string> options;
        int width;
        std::vector<int> keys;
    };
    const Case cases[] = {
        {"block's switches, 80 columns by default", {}, 80, {}},
        {"at 100 columns", {"--width=100"}, 100, {}},
        {"switches set from the command line", {"--show=codes,numbers,comments"}, 80,
         {conio::kF3, conio::kF4, conio::kF8}},
    };
    for (const Case& c : cases) {
        const std::string expected = savedByF2(tour, f2, c.width, c.keys);
        ASSERT_FALSE(expected.empty()) << c.what;
        fs::remove(cli);
        std::vector<std::string> args = {testConfigPath(), "--save", cli, tour};
        args.insert(args.end(), c.options.begin(), c.options.end());
        for (const Process& process : {Process{}, kPipe}) {
            const ViewerRun run = runWithArgs(args, {conio::kEsc}, 80, 25, process);
            EXPECT_EQ(run.status, kExitOk) << c.what << ": " << run.err;
            EXPECT_EQ(run.out + run.err, "") << c.what;  // nothing printed, nothing claimed
            EXPECT_TRUE(run.frames.empty()) << c.what;
            EXPECT_EQ(readFile(cli), expected) << c.what;
        }
    }
}

TEST(Screenless, SaveAndPrintTogether) {
    const std::string file = writeTemp("two.hobeta", hobetaFile(kTwoLines));
    const std::string out = testing::TempDir() + "/both.txt";
    const ViewerRun run = runWithArgs({testConfigPath(), "-p", "-s", out, file}, {}, 80, 25, kPipe);
    EXPECT_EQ(run.status, kExitOk) << run.err;
    EXPECT_EQ(run.out, "   10 PRINT \"hi\"\n   20 PRINT \"there\"\n");
    EXPECT_EQ(readFile(out), "   10 PRINT \"hi\"\r\n   20 PRINT \"there\"\r\n");
}

TEST(Screenless, SaveFailuresNameTheFileAndTheReason) {
    const std::string dir = testing::TempDir();
    const std::string program = writeTemp("victim.hobeta", hobetaFile(kTwoLines));
    const std::string before = readFile(program);
    fs::remove(dir + "/victim-link");
    fs::create_symlink(program, dir + "/victim-link");
    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {dir + "/no-such-dir/out.txt", "No such file or directory"},
        {"/dev/full", "No space left on device"},
        {program, kViewedFileReason},
        {dir + "/victim-link", kViewedFileReason},
        {dir + "/./victim.hobeta", kViewedFileReason},
        {dir + "/bad\x1b[2Jname/out.txt", "No such file or directory"},
    };
    for (const Case& c : cases) {
        if (c.path == "/dev/full" && !fs::exists(c.path)) continue;
        for (const char* print : {"--hide=codes", "--print"}) {
            const ViewerRun run = runWithArgs({testConfigPath(), program, "--save=" + c.path, print}, {}, 80, 25);
            EXPECT_EQ(run.status, kExitFailure) << c.path;
            std::string shown = c.path;
            if (const std::size_t esc = shown.find('\x1b'); esc != std::string::npos) shown.replace(esc, 1, "\\x1B");
            EXPECT_EQ(run.err, "kelmot: can't save the listing to " + shown + ": " + c.reason + "\n");
            // A failed save does not keep --print from printing.
            EXPECT_EQ(run.out.empty(), std::string(print) != "--print") << c.path;
        }
    }
    EXPECT_EQ(readFile(program), before);
    EXPECT_TRUE(fs::is_symlink(dir + "/victim-link"));
    fs::remove(dir + "/victim-link");
}

}  // namespace
