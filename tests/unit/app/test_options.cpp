// The command line: every accepted form of each option, positional
// arguments around options and after "--", and the one-line message for
// each kind of mistake.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/usage.h"
#include "basic/dialect.h"

using app::ColorMode;
using app::Options;
using app::parseOptions;

namespace {

app::ParseResult parse(std::vector<std::string> args) {
    args.insert(args.begin(), "kelmot");
    std::vector<const char*> argv;
    for (const std::string& a : args) argv.push_back(a.c_str());
    argv.push_back(nullptr);
    return parseOptions(static_cast<int>(args.size()), argv.data());
}

// What a case expects; fields left alone keep the defaults of Options.
struct Expected {
    bool print = false, help = false, version = false;
    std::optional<std::string> save{};
    ColorMode color = ColorMode::Auto;
    std::optional<int> width{};
    std::array<std::optional<bool>, 3> switches{};
    std::optional<std::string> file{}, program{};
};

struct GoodCase {
    const char* what;
    std::vector<std::string> args;
    Expected want;
};

TEST(Options, AcceptedCommandLines) {
    const GoodCase cases[] = {
        {"file alone", {"a.hobeta"}, {.file = "a.hobeta"}},
        {"file and program", {"a.trd", "game"}, {.file = "a.trd", .program = "game"}},
        {"further arguments ignored", {"a", "b", "c", "d"}, {.file = "a", .program = "b"}},
        {"print long", {"--print", "f"}, {.print = true, .file = "f"}},
        {"print short after the file", {"f", "-p"}, {.print = true, .file = "f"}},
        {"print abbreviated", {"--pr", "f"}, {.print = true, .file = "f"}},
        {"save with =", {"--save=out.txt", "f"}, {.save = "out.txt", .file = "f"}},
        {"save as two words", {"--save", "out.txt", "f"}, {.save = "out.txt", .file = "f"}},
        {"save short, value joined", {"-sout.txt", "f"}, {.save = "out.txt", .file = "f"}},
        {"save short, value apart", {"f", "-s", "out.txt"}, {.save = "out.txt", .file = "f"}},
        {"save value that looks like an option", {"--save", "--print", "f"}, {.save = "--print", .file = "f"}},
        {"short options grouped", {"-ps", "out.txt", "f"}, {.print = true, .save = "out.txt", .file = "f"}},
        {"bare color is always", {"--color", "f"}, {.color = ColorMode::Always, .file = "f"}},
        {"color never", {"--color=never", "f"}, {.color = ColorMode::Never, .file = "f"}},
        {"color auto after always", {"--color=always", "--color=auto", "f"}, {.color = ColorMode::Auto, .file = "f"}},
        {"color's value only with =", {"--color", "never"}, {.color = ColorMode::Always, .file = "never"}},
        {"width", {"--width=132", "f"}, {.width = 132, .file = "f"}},
        {"width as two words", {"--width", "80", "f"}, {.width = 80, .file = "f"}},
        {"show and hide", {"--show=numbers,codes", "--hide=comments", "f"},
         {.switches = {true, true, false}, .file = "f"}},
        {"the later word wins", {"--show=codes", "--hide=codes,numbers", "--show=numbers", "f"},
         {.switches = {true, false, std::nullopt}, .file = "f"}},
        {"help", {"--help"}, {.help = true}},
        {"help short", {"-h", "f"}, {.help = true, .file = "f"}},
        {"version", {"--version"}, {.version = true}},
        {"-- ends the options", {"--", "-x"}, {.file = "-x"}},
        {"options before --, files after", {"-p", "--", "--print", "-s"}, {.print = true, .file = "--print", .program = "-s"}},
        {"a file after --, then an option-like program", {"f", "--", "--help"}, {.file = "f", .program = "--help"}},
        {"a lone dash is a file", {"-"}, {.file = "-"}},
        {"no file", {"--print"}, {.print = true}},
    };
    for (const GoodCase& c : cases) {
        const app::ParseResult r = parse(c.args);
        ASSERT_TRUE(r.ok()) << c.what << ": " << r.error;
        const Options& o = r.options;
        EXPECT_EQ(o.print, c.want.print) << c.what;
        EXPECT_EQ(o.help, c.want.help) << c.what;
        EXPECT_EQ(o.version, c.want.version) << c.what;
        EXPECT_EQ(o.save, c.want.save) << c.what;
        EXPECT_EQ(o.color, c.want.color) << c.what;
        EXPECT_EQ(o.width, c.want.width) << c.what;
        EXPECT_EQ(o.switches, c.want.switches) << c.what;
        EXPECT_EQ(o.file, c.want.file) << c.what;
        EXPECT_EQ(o.program, c.want.program) << c.what;
    }
}

TEST(Options, RefusedCommandLines) {
    const std::string seeHelp = "; see 'kelmot --help'";
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{"--bogus", "f"}, "kelmot: unknown option '--bogus'" + seeHelp},
        {{"f", "--bogus=1"}, "kelmot: unknown option '--bogus'" + seeHelp},
        {{"-x", "f"}, "kelmot: unknown option '-x'" + seeHelp},
        {{"-px", "f"}, "kelmot: unknown option '-x'" + seeHelp},
        {{"--s", "f"}, "kelmot: ambiguous option '--s' (--scale, --save, --show)" + seeHelp},
        {{"--print=yes", "f"}, "kelmot: option '--print' takes no value" + seeHelp},
        {{"f", "--save"}, "kelmot: option '--save' needs a value" + seeHelp},
        {{"f", "-s"}, "kelmot: option '--save' needs a value" + seeHelp},
        {{"--width"}, "kelmot: option '--width' needs a value" + seeHelp},
        {{"--save=", "f"}, "kelmot: --save needs a file name"},
        {{"--color=yes", "f"}, "kelmot: --color must be auto, always or never, not 'yes'"},
        {{"--width=79", "f"}, "kelmot: --width must be a whole number of 80 or more, not '79'"},
        {{"--width=0", "f"}, "kelmot: --width must be a whole number of 80 or more, not '0'"},
        {{"--width=-100", "f"}, "kelmot: --width must be a whole number of 80 or more, not '-100'"},
        {{"--width=+100", "f"}, "kelmot: --width must be a whole number of 80 or more, not '+100'"},
        {{"--width=100x", "f"}, "kelmot: --width must be a whole number of 80 or more, not '100x'"},
        {{"--width=", "f"}, "kelmot: --width must be a whole number of 80 or more, not ''"},
        // Too large for the width a line can have, not a wrong number.
        {{"--width=99999999999", "f"}, "kelmot: --width must be from 80 to 2147483647, not '99999999999'"},
        {{"--width=2147483648", "f"}, "kelmot: --width must be from 80 to 2147483647, not '2147483648'"},
        {{"--width=-99999999999", "f"}, "kelmot: --width must be a whole number of 80 or more, not '-99999999999'"},
        {{"--show=numbers,colours", "f"},
         "kelmot: --show takes numbers, codes or comments (comma-separated), not 'colours'"},
        {{"--hide=codes,", "f"}, "kelmot: --hide takes numbers, codes or comments (comma-separated), not ''"},
        {{"--show=", "f"}, "kelmot: --show takes numbers, codes or comments (comma-separated), not ''"},
        // What the user typed is shown, but never as raw control bytes.
        {{"--\x1b[31m", "f"}, "kelmot: unknown option '--\\x1B[31m'" + seeHelp},
        {{"--color=\x07", "f"}, "kelmot: --color must be auto, always or never, not '\\x07'"},
        // The first mistake is the one told.
        {{"--bogus", "--width=1"}, "kelmot: unknown option '--bogus'" + seeHelp},
    };
    for (const auto& [args, message] : cases) {
        const app::ParseResult r = parse(args);
        EXPECT_EQ(r.error, message) << args.front();
    }
}

// "--f", "--fo" and "--for" abbreviated --force before --format shared
// them; they still do where they stand as options. Anything longer is one
// option or the other, and "--fo=..." is told as ambiguous.
TEST(Options, ForceAndFormatAbbreviations) {
    struct Case {
        std::vector<std::string> args;
        bool force;
        app::PrintFormat format;
        std::string error;
    };
    const std::string seeHelp = "; see 'kelmot --help'";
    const Case cases[] = {
        {{"--f", "a"}, true, app::PrintFormat::Text, ""},
        {{"a", "--fo", "-p"}, true, app::PrintFormat::Text, ""},
        {{"--for", "a"}, true, app::PrintFormat::Text, ""},
        {{"--forc", "a"}, true, app::PrintFormat::Text, ""},
        {{"--form=html", "a"}, false, app::PrintFormat::Html, ""},
        {{"--format", "zmakebas", "--f", "a"}, true, app::PrintFormat::Zmakebas, ""},
        {{"--save", "--f", "a"}, false, app::PrintFormat::Text, ""},  // a file named --f
        {{"--fo=html", "a"}, false, app::PrintFormat::Text, "kelmot: ambiguous option '--fo' (--format, --force)" + seeHelp},
        {{"--format=pdf", "a"}, false, app::PrintFormat::Text, "kelmot: --format takes text, zmakebas, html, asm, tap, tzx, pzx, wav, hobeta, plus3dos, p, raw or png, not 'pdf'"},
    };
    for (const Case& c : cases) {
        const app::ParseResult r = parse(c.args);
        EXPECT_EQ(r.error, c.error) << c.args[0];
        if (!r.ok()) continue;
        EXPECT_EQ(r.options.force, c.force) << c.args[0];
        EXPECT_EQ(r.options.format, c.format) << c.args[0];
    }
}

// --print's and --audit's short forms from before --prog and --addresses.
TEST(Options, AbbreviationsKeptFromBeforeLaterOptions) {
    struct Case {
        std::vector<std::string> args;
        bool print, audit, addresses;
        std::optional<unsigned> prog;
    };
    const Case cases[] = {
        {{"--p", "a"}, true, false, false, std::nullopt},
        {{"--pr", "a"}, true, false, false, std::nullopt},
        {{"--pro=30000", "a"}, false, false, false, 30000u},
        {{"--a", "a"}, false, true, false, std::nullopt},
        {{"--ad", "a"}, false, false, true, std::nullopt},
    };
    for (const Case& c : cases) {
        const app::ParseResult r = parse(c.args);
        ASSERT_TRUE(r.ok()) << c.args[0] << ": " << r.error;
        EXPECT_EQ(r.options.print, c.print) << c.args[0];
        EXPECT_EQ(r.options.audit, c.audit) << c.args[0];
        EXPECT_EQ(r.options.addresses, c.addresses) << c.args[0];
        EXPECT_EQ(r.options.prog, c.prog) << c.args[0];
    }
}

TEST(Options, ParsingAgainStartsAfresh) {
    // getopt_long keeps its position between calls; a new parse must not
    // carry it over (a half-read group of short options included).
    ASSERT_FALSE(parse({"-pz", "f"}).ok());
    const app::ParseResult r = parse({"-p", "g"});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.options.print);
    EXPECT_EQ(r.options.file, "g");
}

TEST(Options, SwitchesOverrideOnlyWhatTheyName) {
    const app::ParseResult r = parse({"--show=codes", "--hide=comments", "f"});
    ASSERT_TRUE(r.ok());
    for (const bool numbers : {false, true}) {
        const DisplayFlags block{.numbers = numbers, .codes = false, .comments = true};
        const DisplayFlags flags = r.options.appliedTo(block);
        EXPECT_EQ(flags.numbers, numbers);  // not named: the block's value, as it was
        EXPECT_TRUE(flags.codes);
        EXPECT_FALSE(flags.comments);
    }
}

std::string readFile(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A new row in the table shows in --help by itself; the manual page and the
// README must be told about it by hand.
TEST(Options, EveryOptionIsDocumented) {
    const std::string help = app::optionsHelp();
    const std::string manual = readFile(KELMOT_SOURCE_DIR "/doc/kelmot.1.in");
    const std::string readme = readFile(KELMOT_SOURCE_DIR "/README.md");
    ASSERT_FALSE(manual.empty());
    ASSERT_FALSE(readme.empty());
    for (const std::string& name : app::longOptionNames()) {
        EXPECT_NE(help.find("--" + name), std::string::npos) << name;
        EXPECT_NE(manual.find("\\-\\-" + name), std::string::npos) << name << " in kelmot.1";
        EXPECT_NE(readme.find("--" + name), std::string::npos) << name << " in README.md";
    }
}

// A new output format is one row of the registry: --format takes its name
// and says so when refusing another; its name must reach --help, the
// manual page and the README by hand.
TEST(Options, EveryOutputFormatIsTakenAndDocumented) {
    const std::string help = app::optionsHelp();
    const std::string manual = readFile(KELMOT_SOURCE_DIR "/doc/kelmot.1.in");
    const std::string readme = readFile(KELMOT_SOURCE_DIR "/README.md");
    const app::ParseResult refused = parse({"--format=nothing", "a"});
    for (const OutputFormat& format : outputFormats()) {
        const std::string name(format.name);
        const app::ParseResult r = parse({"--format=" + name, "a"});
        ASSERT_TRUE(r.ok()) << name;
        EXPECT_EQ(&*r.options.format, &format) << name;
        EXPECT_NE(refused.error.find(name), std::string::npos) << name;
        EXPECT_NE(help.find(name), std::string::npos) << name << " in --help";
        const bool inManual = manual.find("\\-\\-format=" + name) != std::string::npos ||
                              manual.find(".B " + name) != std::string::npos ||
                              manual.find(".BR " + name) != std::string::npos;
        EXPECT_TRUE(inManual) << name << " in kelmot.1";
        EXPECT_NE(readme.find("`" + name + "`"), std::string::npos) << name << " in README.md";
    }
}

// --basic takes every dialect's word, and --help's head of it names them
// all, from the dialects' own table.
TEST(Options, EveryDialectIsTakenAndNamed) {
    const std::string help = app::optionsHelp();
    const std::size_t head = help.find("--basic=");
    ASSERT_NE(head, std::string::npos);
    const std::string words = help.substr(head + 8, help.find(' ', head) - head - 8);
    std::string expected;
    for (const Dialect* d : allDialects()) {
        expected += (expected.empty() ? "" : "|") + std::string(d->option);
        EXPECT_TRUE(parse({"--basic=" + std::string(d->option), "a"}).ok()) << d->option;
    }
    EXPECT_EQ(words, expected);
}

// The usage line of --help is the synopsis the README gives.
TEST(Options, UsageLineIsTheReadmeSynopsis) {
    const std::string help = app::helpText();
    const std::string first = help.substr(0, help.find('\n'));
    const std::string prefix = "Usage: ";
    ASSERT_EQ(first.rfind(prefix, 0), 0u) << first;
    const std::string readme = readFile(KELMOT_SOURCE_DIR "/README.md");
    EXPECT_NE(readme.find("\n    " + first.substr(prefix.size()) + "\n"), std::string::npos) << first;
}

}  // namespace
