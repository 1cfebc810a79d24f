// Which mode a command line runs in: told once, before any file is read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/mode.h"

namespace {

struct Case {
    std::vector<const char*> args;
    bool terminal;
    app::Mode mode;
};

app::Options parsed(std::vector<const char*> args) {
    args.insert(args.begin(), "kelmot");
    const app::ParseResult r = app::parseOptions(static_cast<int>(args.size()), args.data());
    EXPECT_TRUE(r.ok()) << r.error;
    return r.options;
}

TEST(Mode, EachCommandLineHasOne) {
    using app::Mode;
    const Case cases[] = {
        {{"--help"}, true, Mode::Help},
        {{"--version", "f.trd"}, false, Mode::Version},
        {{"f.trd"}, true, Mode::View},
        {{"f.trd"}, false, Mode::Print},
        {{"-p", "f.trd"}, true, Mode::Print},
        {{"--save=out.txt", "f.trd"}, true, Mode::Print},
        {{"--audit", "f.trd"}, true, Mode::Print},
        {{"--xref", "f.trd", "boot"}, true, Mode::Print},
        {{"--list", "f.trd"}, true, Mode::List},
        {{"--format=png", "f.scr"}, false, Mode::Picture},
        // On a terminal the viewer shows the picture; --save writes its PNG.
        {{"--format=png", "f.scr"}, true, Mode::View},
        {{"--format=png", "--save=f.png", "f.scr"}, true, Mode::Picture},
        {{"--renumber=100,10", "--in-place", "f.trd", "boot"}, false, Mode::InPlace},
        {{"--diff", "a.trd", "b.trd"}, true, Mode::Diff},
        {{"--find=PRINT", "f.trd"}, true, Mode::SeveralFiles},
        {{"-r", "-p", "dir"}, false, Mode::SeveralFiles},
        {{"-p", "a", "b", "c"}, false, Mode::SeveralFiles},
    };
    for (const Case& c : cases) {
        const app::Options options = parsed(c.args);
        EXPECT_EQ(app::usageRefusal(options, c.terminal), "") << c.args.back();
        EXPECT_EQ(app::modeOf(options, c.terminal), c.mode) << c.args.front() << " " << c.args.back();
    }
}

TEST(Mode, CommandLinesThatAskTooMuchAreRefusedFirst) {
    const struct {
        std::vector<const char*> args;
        bool terminal;
        const char* says;
    } cases[] = {
        {{"--print"}, false, "no file named"},
        {{"--count", "f.trd"}, false, "--regex and --count go with --find"},
        {{"-p", "--format=tap", "f.trd"}, true, "writes bytes, not text for a terminal"},
        {{"--in-place", "--format=tap", "f.trd"}, false, "--in-place takes one FILE [PROGRAM]"},
        {{"--in-place", "--list", "f.trd"}, false, "--in-place takes one FILE [PROGRAM]"},
    };
    for (const auto& c : cases)
        EXPECT_NE(app::usageRefusal(parsed(c.args), c.terminal).find(c.says), std::string::npos) << c.args.front();
}

}  // namespace
