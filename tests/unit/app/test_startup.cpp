// Start-up through kelmotMain on the scripted driver: messages in the order
// of the checks, exit statuses, and the first screen.
#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>

#include "console/conio.h"
#include "console/driver.h"
#include "console/scripted_driver.h"
#include "config/palette.h"
#include "app/startup.h"
#include "container_helpers.h"
#include "viewer_harness.h"

using namespace harness;
using conio::kEsc;

namespace {

const std::vector<u8> kOneLine = printLine(10, "\"hi\"");

TEST(StartUp, NoArgumentShowsBannerAndUsage) {
    ViewerRun run = runWithArgs({"kelmot"}, {});
    EXPECT_EQ(run.status, kExitUsage);
    EXPECT_EQ(run.out.substr(0, 16), "\nKelmot,  v0.6b\n");
    EXPECT_NE(run.out.find("\n\nUsage:\nKelmot <HoBeta file>\n\n"), std::string::npos) << run.out;
    EXPECT_TRUE(run.frames.empty());
}

TEST(StartUp, FailuresInTheOrderOfTheChecks) {
    std::string cfg = writeTemp("cfg", std::vector<u8>(kTestConfig.begin(), kTestConfig.end()));
    std::string good = writeTemp("good.hobeta", hobetaFile(kOneLine));
    std::string text = writeTemp("text.txt", {'h', 'e', 'l', 'l', 'o'});
    std::string empty = writeTemp("empty.hobeta", hobetaFile({}));
    std::string missing = testing::TempDir() + "/no-such-file";
    struct Case {
        const char* what;
        std::vector<std::string> args;
        int width, height;
        std::string out;
    };
    const Case cases[] = {
        {"missing file, bad cfg too", {"/nonexistent/kelmot", missing}, 80, 25,
         "Can't open file " + missing + "\n"},
        {"not HoBeta, bad cfg too", {"/nonexistent/kelmot", text}, 80, 25, text + " isn't HoBeta Basic file\n"},
        {"header only", {cfg, empty}, 80, 25, empty + ": no BASIC program after the header\n"},
        {"directory", {cfg, testing::TempDir()}, 80, 25, "Can't open file " + testing::TempDir() + "\n"},
        {"too narrow", {cfg, good}, 79, 25, "Unsupported videomode\n"},
        {"too low", {cfg, good}, 80, 24, "Unsupported videomode\n"},
        {"its own program named, further arguments ignored, still too low", {cfg, good, "test", "args"}, 200, 24,
         "Unsupported videomode\n"},
        // Naming a program the file does not hold is a deliberate change
        // from the days when further arguments were ignored.
        {"another program named", {cfg, good, "more"}, 80, 25,
         "kelmot: no BASIC program more in " + good + "\n"},
    };
    for (const Case& c : cases) {
        ViewerRun run = runWithArgs(c.args, {kEsc}, c.width, c.height);
        EXPECT_EQ(run.out, c.out) << c.what;
        EXPECT_EQ(run.status, kExitFailure) << c.what;
        EXPECT_TRUE(run.frames.empty()) << c.what << ": something was drawn";
    }
}

TEST(StartUp, ConfigurationFallsBackToTheRunningExecutable) {
    // argv[0] names no readable file: the block comes from the running
    // executable itself, so the viewer still starts.
    std::string good = writeTemp("good.hobeta", hobetaFile(kOneLine));
    ViewerRun run = runWithArgs({"/nonexistent/kelmot", good}, {kEsc});
    EXPECT_EQ(run.status, kExitOk) << run.out;
    EXPECT_FALSE(run.frames.empty());
}

TEST(StartUp, DriverRefusalIsOneLineOnTheErrorStream) {
    std::string cfg = writeTemp("cfg", std::vector<u8>(kTestConfig.begin(), kTestConfig.end()));
    std::string good = writeTemp("good.hobeta", hobetaFile(kOneLine));
    std::string a0 = cfg, a1 = good;
    char* argv[] = {a0.data(), a1.data(), nullptr};
    std::string outText, errText;
    TextOut out(outText), err(errText);
    const app::ProcessIo io{.out = out, .err = err, .writeOut = [](std::string_view) { return 0; }};
    int status = kelmotMain(2, argv,
                            [](std::string& why) -> std::unique_ptr<conio::Driver> {
                                why = "kelmot: standard input and output must be a terminal";
                                return nullptr;
                            },
                            io);
    EXPECT_EQ(status, kExitFailure);
    EXPECT_EQ(errText, "kelmot: standard input and output must be a terminal\n");
    EXPECT_EQ(outText, "");
}

// A terminal that curses cannot take on: the first present() throws, as the
// curses driver does when newterm() fails. On being dropped it notes what
// had been written to the error stream by then.
class FailingDriver : public conio::ScriptedDriver {
public:
    FailingDriver(const std::string& err, std::string& errWhenDropped)
        : ScriptedDriver(80, 25), err_(err), errWhenDropped_(errWhenDropped) {}
    ~FailingDriver() override { errWhenDropped_ = err_; }
    void present(const std::vector<conio::Cell>&, int, int, bool) override {
        throw std::runtime_error("kelmot: cannot initialise the terminal");
    }

private:
    const std::string& err_;
    std::string& errWhenDropped_;
};

TEST(StartUp, TerminalFailingAtTheFirstFrameIsOneLineAfterTheConsoleIsGone) {
    const std::string cfg = testConfigPath();
    const struct Case {
        const char* what;
        std::string file;
    } cases[] = {
        {"one program", writeTemp("good.hobeta", hobetaFile(kOneLine))},
        {"a catalogue", containers::makeImage("trd", "two.trd", "-n menu menu.raw -n listing listing.raw")},
    };
    for (const Case& c : cases) {
        std::string a0 = cfg, a1 = c.file;
        char* argv[] = {a0.data(), a1.data(), nullptr};
        std::string outText, errText;
        TextOut out(outText), err(errText);
        std::string errWhenDropped = "(never dropped)";
        const app::ProcessIo io{.out = out, .err = err, .writeOut = [](std::string_view) { return 0; }};
        const int status = kelmotMain(2, argv,
                                      [&](std::string&) -> std::unique_ptr<conio::Driver> {
                                          return std::make_unique<FailingDriver>(errText, errWhenDropped);
                                      },
                                      io);
        EXPECT_EQ(status, kExitFailure) << c.what;
        EXPECT_EQ(errText, "kelmot: cannot initialise the terminal\n") << c.what;
        EXPECT_EQ(outText, "") << c.what;
        // The terminal is given back before the message is written.
        EXPECT_EQ(errWhenDropped, "") << c.what;
        EXPECT_EQ(conio::driver(), nullptr) << c.what;
    }
}

TEST(StartUp, FirstScreenTitleKeyBarAndListing) {
    ViewerRun run = runViewer(hobetaFile(kOneLine, "hello", 10), {kEsc});
    ASSERT_EQ(run.status, kExitOk);
    ASSERT_FALSE(run.frames.empty());
    const Frame& f = run.frames.front();
    const std::string title = "NAME: hello   .B   SIZE: 10     BASIC SIZE: 10     START LINE: 10   ";
    EXPECT_EQ(f.row(1), title + std::string(80 - title.size(), ' '));
    for (int x = 1; x <= 80; ++x) EXPECT_EQ(f.at(x, 1).attr, 0x4F) << "title column " << x;

    EXPECT_EQ(f.row(25),
              "1Help   2SaveAs 3CtrlCd 4RlNum  5GoTo   6       7       8ShREM  9       10Quit  ");
    // Button numbers (and the blank before each) in colors[6], labels in colors[7].
    for (int x = 1; x <= 80; ++x) {
        int inButton = (x - 1) % 8;
        bool number = inButton == 0 || (inButton == 7 && x < 80) || x == 74;
        EXPECT_EQ(f.at(x, 25).attr, number ? 0x07 : 0x30) << "key bar column " << x;
    }

    EXPECT_EQ(f.row(2).substr(0, 16), "   10 PRINT \"hi\"");
    EXPECT_EQ(f.at(1, 2).attr, 0x1B);   // line number
    EXPECT_EQ(f.at(7, 2).attr, 0x1E);   // keyword
    EXPECT_EQ(f.at(13, 2).attr, 0x17);  // characters
    for (int y = 3; y <= 24; ++y) EXPECT_EQ(f.at(40, y).attr, 0x17) << "blank listing row " << y;
    EXPECT_FALSE(f.cursorVisible);
}

TEST(StartUp, WiderConsoleGivesMoreRowsAndColumns) {
    ViewerRun run = runViewer(hobetaFile(kOneLine), {kEsc}, 120, 40);
    ASSERT_EQ(run.status, kExitOk);
    const Frame& f = run.frames.front();
    EXPECT_EQ(f.row(40).substr(71, 10), " 10Quit   ");
    EXPECT_EQ(f.at(100, 40).attr, 0x07);  // the rest of the key-bar row
    EXPECT_EQ(f.at(120, 1).attr, 0x4F);   // title colour across the row
    EXPECT_EQ(f.at(120, 39).attr, 0x17);  // listing band down to row 39
}

TEST(StartUp, QuitRequestEndsWithItsStatus) {
    struct Case {
        int signal, status;
    };
    for (Case c : {Case{SIGINT, 0}, Case{SIGTERM, 128 + SIGTERM}, Case{SIGHUP, 128 + SIGHUP}}) {
        ViewerRun run = runViewer(hobetaFile(kOneLine), {conio::ScriptedDriver::quitKey(c.signal)});
        EXPECT_EQ(run.status, c.status) << "signal " << c.signal;
    }
}

}  // namespace
