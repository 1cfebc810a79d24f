// The printed listing: the characters of the saved text as UTF-8 with LF
// ends, the screen's colours as SGR sequences, and no wrapping unless a
// width is asked for.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "basic/linebuilder.h"
#include "basic/decoder.h"
#include "basic/listing.h"
#include "app/exit_status.h"
#include "config/palette.h"
#include "base/cp437.h"
#include "export/export.h"
#include "export/print.h"
#include "formats/hobeta.h"
#include "viewer_harness.h"

using namespace harness;

namespace {

const std::string kTour = KELMOT_SOURCE_DIR "/samples/tour.hobeta";

TEST(Sgr, DosColoursInAnsiOrder) {
    const std::pair<u8, const char*> cases[] = {
        {0x07, "\x1b[37;40m"},  {0x04, "\x1b[31;40m"},  {0x1E, "\x1b[93;44m"}, {0x4F, "\x1b[97;41m"},
        {0x30, "\x1b[30;46m"},  {0x62, "\x1b[32;43m"},  {0x53, "\x1b[36;45m"}, {0x25, "\x1b[35;42m"},
        {0xF8, "\x1b[90;107m"}, {0x9C, "\x1b[91;104m"}, {0xA9, "\x1b[94;102m"}, {0xBA, "\x1b[92;106m"},
        {0xCB, "\x1b[96;101m"}, {0xDD, "\x1b[95;105m"}, {0xE6, "\x1b[33;103m"}, {0x8E, "\x1b[93;100m"},
    };
    for (const auto& [attr, sgr] : cases) EXPECT_EQ(sgrFor(attr), sgr) << std::hex << int(attr);
}

struct PrintCase {
    const char* what;
    std::vector<std::string> lines;
    std::string plain, coloured;
};

TEST(Print, LinesCharactersAndColourChanges) {
    // Markers 1 and 2 share an attribute, so moving between them changes
    // nothing on the terminal.
    Palette palette;
    palette.colors[0] = 0x17;
    palette.colors[1] = 0x17;
    palette.colors[2] = 0x1E;
    const std::string blue = "\x1b[37;44m", yellow = "\x1b[93;44m", reset = "\x1b[0m";
    const PrintCase cases[] = {
        {"no lines", {}, "", ""},
        {"an empty line", {"\x01"}, "\n", "\n"},
        {"same attribute, one sequence", {"\x01" "ab\x02" "cd\x03" "ef"}, "abcdef\n",
         blue + "abcd" + yellow + "ef" + reset + "\n"},
        {"a marker with nothing after it", {"\x01" "ab\x03"}, "ab\n", blue + "ab" + reset + "\n"},
        {"colour back and forth", {"\x03" "a\x01" "b\x03" "c"}, "abc\n",
         yellow + "a" + blue + "b" + yellow + "c" + reset + "\n"},
        {"text before any marker is uncoloured", {"ab\x01" "c"}, "abc\n", "ab" + blue + "c" + reset + "\n"},
        {"each line starts afresh", {"\x01" "a", "\x01" "b"}, "a\nb\n",
         blue + "a" + reset + "\n" + blue + "b" + reset + "\n"},
        {"code page 437 glyphs", {"\x01\x80\xC4\x7F\xFF~"}, "\u00C7\u2500\u2302\u00A0~\n",
         blue + "\u00C7\u2500\u2302\u00A0~" + reset + "\n"},
        {"low bytes other than markers dropped as in the export", {"\x01" "a\x09\x1F" "b"}, "ab\n",
         blue + "ab" + reset + "\n"},
        {"ZX81 inverse video between guillemets, reversed in colour", {"\x01" "a\x0A" "bc\x01" "d"},
         "a\u00ABbc\u00BBd\n", blue + "a" + "\x1b[34;47m" + "\u00ABbc" + blue + "\u00BBd" + reset + "\n"},
    };
    for (const PrintCase& c : cases) {
        SList list;
        for (const std::string& line : c.lines) list.add(reinterpret_cast<const u8*>(line.c_str()));
        std::string plain, coloured;
        appendPrinted(list, nullptr, plain);
        appendPrinted(list, &palette, coloured);
        EXPECT_EQ(plain, c.plain) << c.what;
        EXPECT_EQ(coloured, c.coloured) << c.what;
    }
}

// The exported bytes of the same listing, line by line as UTF-8, with LF
// ends instead of CR LF.
std::string exportedAsUtf8(const std::vector<u8>& basic, const DisplayFlags& flags, int width) {
    Listing listing;
    listProgram(basic, spectrum48(), flags, width, listing);
    const std::string exported = exportText(listing.list);
    std::string text;
    std::size_t start = 0;
    for (std::size_t end; (end = exported.find("\r\n", start)) != std::string::npos; start = end + 2)
        text += cp437::toUtf8(std::string_view(exported).substr(start, end - start)) + "\n";
    EXPECT_EQ(start, exported.size()) << "export text not ended by CR LF";
    return text;
}

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

// Every combination of the switches, set from the command line over a
// block that has them all off, at no wrap and at 80 columns.
TEST(Print, SameTextAsTheExportForEverySwitchAndWidth) {
    const std::vector<u8> basic = loadHoBeta(kTour.c_str()).program.basic;
    ASSERT_FALSE(basic.empty());
    const std::pair<const char*, bool DisplayFlags::*> words[] = {
        {"numbers", &DisplayFlags::numbers}, {"codes", &DisplayFlags::codes}, {"comments", &DisplayFlags::comments}};
    for (int bits = 0; bits < 8; ++bits) {
        std::vector<std::string> args = {testConfigPath(), "--print", "--color=never", kTour};
        DisplayFlags flags;
        for (int i = 0; i < 3; ++i) {
            const auto& [word, field] = words[i];
            flags.*field = (bits >> i) & 1;
            args.push_back(std::string(flags.*field ? "--show=" : "--hide=") + word);
        }
        for (int width : {LineBuilder::kNoWrap, 80}) {
            std::vector<std::string> withWidth = args;
            if (width != LineBuilder::kNoWrap) withWidth.push_back("--width=" + std::to_string(width));
            const ViewerRun run = runWithArgs(withWidth, {});
            ASSERT_EQ(run.status, kExitOk) << run.err;
            EXPECT_EQ(run.err, "");
            EXPECT_EQ(run.out, exportedAsUtf8(basic, flags, width)) << "switches " << bits << ", width " << width;
        }
    }
}

// Without wrapping, each BASIC line is one output line: what an
// 80-column screen shows with its continuation lines joined again.
TEST(Print, NoWrapJoinsTheContinuationLines) {
    const std::string cfg = testConfigPath();
    const std::vector<std::string> show = {"--show=numbers,codes,comments"};
    const ViewerRun whole = runWithArgs({cfg, "-p", kTour, show[0]}, {}, 80, 25, {.outIsTerminal = false});
    const ViewerRun at80 = runWithArgs({cfg, "-p", kTour, show[0], "--width=80"}, {}, 80, 25, {.outIsTerminal = false});
    ASSERT_EQ(whole.status, kExitOk);
    ASSERT_EQ(at80.status, kExitOk);

    std::vector<std::string> joined;
    int continuations = 0;
    for (const std::string& line : splitLines(at80.out)) {
        if (line.starts_with("      ") && !joined.empty()) {
            joined.back() += line.substr(6);
            ++continuations;
        } else {
            joined.push_back(line);
        }
    }
    ASSERT_GT(continuations, 0) << "the sample has no line long enough to wrap";
    EXPECT_EQ(splitLines(whole.out), joined);
    const LoadedFile tour = loadHoBeta(kTour.c_str());
    DecodedProgram decoded;
    decodeBasic(tour.program.basic, *tour.program.dialect, DisplayFlags{.numbers = true, .codes = true, .comments = true}, decoded);
    EXPECT_EQ(joined.size(), decoded.lines().size());
}

// Coloured printing at the screen's width gives each character the
// attribute its cell has on the first screen of the viewer.
TEST(Print, ColoursAreTheScreens) {
    const std::string cfg = testConfigPath();
    const ViewerRun screen = runWithArgs({cfg, kTour, "--show=codes,numbers"}, {conio::kEsc});
    const ViewerRun plain = runWithArgs({cfg, "-p", "--color=never", "--width=80", kTour, "--show=codes,numbers"}, {});
    const ViewerRun coloured =
        runWithArgs({cfg, "-p", "--color", "--width=80", kTour, "--show=codes,numbers"}, {});
    ASSERT_FALSE(screen.frames.empty());
    const Frame& f = screen.frames.front();
    const std::vector<std::string> plainLines = splitLines(plain.out);
    const std::vector<std::string> colouredLines = splitLines(coloured.out);
    ASSERT_EQ(plainLines.size(), colouredLines.size());
    ASSERT_GE(plainLines.size(), 23u);

    for (int row = 0; row < 23; ++row) {
        std::string expected;
        int attr = -1;
        std::size_t cells = 0;
        for (std::size_t i = 0; i < plainLines[row].size(); ++i)
            if ((plainLines[row][i] & 0xC0) != 0x80) ++cells;  // one cell per character
        for (int x = 1; x <= static_cast<int>(cells); ++x) {
            const conio::Cell cell = f.at(x, row + 2);
            if (cell.attr != attr) expected += sgrFor(cell.attr);
            attr = cell.attr;
            cp437::appendUtf8(expected, cp437::toUnicode(cell.ch));
        }
        if (attr != -1) expected += kSgrReset;
        EXPECT_EQ(colouredLines[row], expected) << "row " << row + 2;
    }
}

}  // namespace
