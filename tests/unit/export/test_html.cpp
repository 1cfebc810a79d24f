// --format=html: a standalone page whose listing text is exactly what
// --print writes (with the Spectrum's characters), in the palette's
// colours, safe to open whatever bytes the program holds.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "app/exit_status.h"
#include "basic/slist.h"
#include "config/palette.h"
#include "container_helpers.h"
#include "export/html.h"
#include "formats/program.h"
#include "formats/tape.h"
#include "spectrum_bytes.h"
#include "viewer_harness.h"

using namespace harness;

namespace {

constexpr Process kPipe{.outIsTerminal = false};

// The text a browser shows for a fragment without nested elements: tags
// dropped, entities read.
std::string shownText(std::string html) {
    std::string text;
    for (std::size_t i = 0; i < html.size(); ++i) {
        if (html[i] == '<') {
            i = html.find('>', i);
            continue;
        }
        static constexpr std::pair<const char*, char> kEntities[] = {
            {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&amp;", '&'}};
        bool entity = false;
        for (const auto& [name, c] : kEntities)
            if (html.compare(i, std::strlen(name), name) == 0) {
                text += c;
                i += std::strlen(name) - 1;
                entity = true;
            }
        if (!entity) text += html[i];
    }
    return text;
}

// The contents of every <pre> of `page`, one after another, without the
// line end a parser drops after <pre>.
std::string preTexts(const std::string& page) {
    std::string text;
    for (std::size_t at = page.find("<pre>\n"); at != std::string::npos; at = page.find("<pre>\n", at)) {
        at += 6;
        text += shownText(page.substr(at, page.find("</pre>", at) - at));
    }
    return text;
}

std::string pageOf(const std::vector<std::string>& lines, const Palette& palette = {}) {
    SList list;
    for (const std::string& line : lines) list.add(reinterpret_cast<const u8*>(line.c_str()));
    const HtmlSection section{"Title <&>", &list, {}};
    return htmlPage("Page \"1\" & <2>", {&section, 1}, palette);
}

TEST(Html, DisplayLinesBecomeColouredRunsOfEscapedText) {
    struct Case {
        const char* what;
        std::string line, pre;
    };
    const Case cases[] = {
        {"an empty line", "", "\n"},
        {"text before any marker has the page's colour", "ab\x01" "c", "ab<span class=\"text\">c</span>\n"},
        {"one span per run, none for a marker without text", "\x05" "10 \x02\x02" "PRINT \x01" "1",
         "<span class=\"line\">10 </span><span class=\"keyword\">PRINT </span><span class=\"text\">1</span>\n"},
        {"the same marker again continues the run", "\x01" "a\x01" "b", "<span class=\"text\">ab</span>\n"},
        {"the lying digits' marker", "\x09" "12", "<span class=\"lying\">12</span>\n"},
        {"ZX81 inverse video", "\x01" "a\x0A" "GO", "<span class=\"text\">a</span><span class=\"inverse\">GO</span>\n"},
        {"the ZX81's half-shaded blocks", "\x01\x1B\x1C", "<span class=\"text\">\U0001FB8F\U0001FB8E</span>\n"},
        {"HTML's own characters", "\x01" "<a href=\"x\">&amp;",
         "<span class=\"text\">&lt;a href=&quot;x&quot;&gt;&amp;amp;</span>\n"},
        {"glyph codes and code page bytes as Unicode", "\x01\x10\x11\x9C\xDB\x7F",
         "<span class=\"text\">\u00A9\u259D\u00A3\u2588\u2302</span>\n"},
    };
    for (const Case& c : cases) {
        const std::string page = pageOf({c.line});
        const std::size_t at = page.find("<pre>\n") + 6;
        EXPECT_EQ(page.substr(at, page.find("</pre>") - at), c.pre) << c.what;
    }
}

TEST(Html, AStandalonePageWithItsTitleCharsetAndLanguage) {
    const std::string page = pageOf({"\x01" "x"});
    EXPECT_TRUE(page.starts_with("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"));
    EXPECT_NE(page.find("<title>Page &quot;1&quot; &amp; &lt;2&gt;</title>"), std::string::npos);
    EXPECT_NE(page.find("<section>\n<h2>Title &lt;&amp;&gt;</h2>\n<pre>\n"), std::string::npos);
    EXPECT_TRUE(page.ends_with("</pre>\n</section>\n</body>\n</html>\n"));
    // Nothing runs and nothing is fetched.
    for (const char* word : {"<script", "src=", "href=", "url(", "@import", "<link"})
        EXPECT_EQ(page.find(word), std::string::npos) << word;
}

TEST(Html, PaletteRolesBecomeCssColours) {
    const std::pair<int, const char*> vga[] = {{0, "#000000"}, {1, "#0000AA"}, {6, "#AA5500"}, {7, "#AAAAAA"},
                                               {8, "#555555"}, {14, "#FFFF55"}, {15, "#FFFFFF"}};
    for (const auto& [dos, css] : vga) EXPECT_EQ(cssColour(dos), css) << dos;

    Palette palette;
    palette.colors[0] = 0x17;  // Text: grey on blue
    palette.colors[1] = 0x1E;  // Keyword: yellow on blue
    palette.colors[static_cast<int>(Role::Title)] = 0x30;
    const std::string page = pageOf({}, palette);
    for (const char* rule : {".text{color:#AAAAAA;background:#0000AA}", ".keyword{color:#FFFF55;background:#0000AA}",
                             ".lying{color:#0000AA;background:#AAAAAA}", ".inverse{color:#0000AA;background:#AAAAAA}",
                             "body{margin:1em;font-family:monospace;color:#AAAAAA;background:#0000AA}",
                             "color:#000000;background:#00AAAA}"})
        EXPECT_NE(page.find(rule), std::string::npos) << rule;
}

// The page's listing reads as --print --charset=spectrum with the same
// switches and aids.
TEST(Html, ListingTextIsWhatPrintWrites) {
    const std::vector<u8> program = containers::zmakebasProgram(
        "html-print", "10 PRINT \"\\a\\u`\\*\\:.\\ '<&>\";\"\\{16}\\{2}\": REM a\\\\b\n"
                      "20 LET x=1: PRINT \"long line that wraps on an eighty column screen, more and more text\"\n");
    const std::string file = writeTemp("html-print.hobeta", hobetaFile(program, "html"));
    const std::vector<std::vector<std::string>> switches = {
        {}, {"--show=codes,numbers"}, {"--hide=comments"}, {"--width=80", "--vars"}};
    for (const auto& extra : switches) {
        std::vector<std::string> html = {"kelmot", "--format=html", file}, print = {"kelmot", "--charset=spectrum", file};
        html.insert(html.end(), extra.begin(), extra.end());
        print.insert(print.end(), extra.begin(), extra.end());
        const ViewerRun page = runWithArgs(html, {}, 80, 25, kPipe);
        EXPECT_EQ(page.status, kExitOk);
        EXPECT_EQ(page.err, "");
        EXPECT_EQ(preTexts(page.out), runWithArgs(print, {}, 80, 25, kPipe).out) << extra.size();
    }
    const std::string page = runWithArgs({"kelmot", "--format=html", file}, {}, 80, 25, kPipe).out;
    // UDGs are letters in the colour of codes, as on the screen.
    EXPECT_NE(page.find("<span class=\"code\">AU</span>"), std::string::npos);
    EXPECT_NE(page.find("<title>NAME: html"), std::string::npos);
}

TEST(Html, SeveralProgramsOneSectionEach) {
    const auto& fx = containers::fixtures();
    const std::vector<u8> tape = containers::concat({containers::readFile(fx.path("menu.tap")),
                                                     containers::readFile(fx.path("menu.tap"))});
    const std::string file = containers::writeFile("two.tap", tape);
    const ViewerRun run = runWithArgs({"kelmot", "--format=html", file}, {}, 80, 25, kPipe);
    EXPECT_EQ(run.status, kExitOk);
    std::size_t sections = 0;
    for (std::size_t at = run.out.find("<section>"); at != std::string::npos; at = run.out.find("<section>", at + 1))
        ++sections;
    EXPECT_EQ(sections, 2u);
    EXPECT_NE(run.out.find("<h2>#1  "), std::string::npos);
    EXPECT_NE(run.out.find("<h2>#2  "), std::string::npos);
    EXPECT_NE(run.out.find("/two.tap</title>"), std::string::npos);
    const std::string one = runWithArgs({"kelmot", "--charset=spectrum", file, "#1"}, {}, 80, 25, kPipe).out;
    EXPECT_EQ(preTexts(run.out), one + one);
}

}  // namespace

namespace {

using spectrum_bytes::chars;
using spectrum_bytes::line;
using spectrum_bytes::number;

constexpr u8 kGoTo = 236, kGoSub = 237, kRun = 247, kRestore = 229, kList = 240, kVal = 176, kPrint = 245,
             kRandomize = 249, kUsr = 192, kRem = 234;

// Every link of `page` in its order: the text it shows and the anchor it
// goes to.
std::vector<std::pair<std::string, std::string>> linksOf(const std::string& page) {
    std::vector<std::pair<std::string, std::string>> links;
    const std::string open = "<a href=\"#";
    for (std::size_t at = page.find(open); at != std::string::npos; at = page.find(open, at)) {
        at += open.size();
        const std::size_t quote = page.find('"', at);
        const std::size_t text = page.find('>', quote) + 1;
        const std::size_t close = page.find("</a>", text);
        links.emplace_back(shownText(page.substr(text, close - text)), page.substr(at, quote - at));
        at = close;
    }
    return links;
}

// How many times each anchor's id stands on `page`.
std::map<std::string, int> anchorsOf(const std::string& page) {
    std::map<std::string, int> ids;
    const std::string open = "<a id=\"";
    for (std::size_t at = page.find(open); at != std::string::npos; at = page.find(open, at)) {
        at += open.size();
        ++ids[page.substr(at, page.find('"', at) - at)];
    }
    return ids;
}

std::vector<u8> tapeOf(std::initializer_list<std::vector<u8>> programs) {
    std::vector<u8> tape;
    for (const std::vector<u8>& basic : programs) {
        Program program;
        program.basic = basic;
        const std::vector<u8> bytes = tapOfProgram(program, "prog");
        tape.insert(tape.end(), bytes.begin(), bytes.end());
    }
    return tape;
}

// 10 GO TO 30, 20 GO SUB 25 (no such line), 30 RUN VAL "20", 40 GO TO 9999
// (past the last line), 50 RESTORE 10: LIST 40, 60 GO TO 100*k
// (computed), 70 GO TO 10 whose hidden number says 50.
std::vector<u8> jumpsProgram() {
    return containers::concat({line(10, {{kGoTo}, number(30)}), line(20, {{kGoSub}, number(25)}),
                               line(30, {{kRun, kVal}, chars("\"20\"")}), line(40, {{kGoTo}, number(9999)}),
                               line(50, {{kRestore}, number(10), chars(":"), {kList}, number(40)}),
                               line(60, {{kGoTo}, number(100), chars("*k")}), line(70, {{kGoTo}, number("10", 50)})});
}

// 5 RANDOMIZE USR 23908 (line 10's REM body, PROG being TR-DOS's 23867),
// 7 RANDOMIZE USR 15619 (the ROM), 10 REM with code: ld a,2 / out (254),a / ret.
std::vector<u8> usrProgram() {
    return containers::concat({line(5, {{kRandomize, kUsr}, number(23908)}), line(7, {{kRandomize, kUsr}, number(15619)}),
                               line(10, {{kRem, 0x3E, 0x02, 0xD3, 0xFE, 0xC9}})});
}

}  // namespace

namespace {

using Links = std::vector<std::pair<std::string, std::string>>;

// A page, the links it should have in their order, and how many programs
// it holds.
struct LinkCase {
    const char* what;
    std::string file;
    std::vector<std::string> args;
    Links links;
    unsigned programs = 1;
};

std::vector<LinkCase> linkCases() {
    const Links jumps = {{"30", "P1-L30"},  {"25", "P1-L30"}, {"VAL \"20\"", "P1-L20"}, {"9999", "P1-end"},
                         {"10", "P1-L10"},  {"40", "P1-L40"}, {"10", "P1-L50"}};
    return {
        {"existing, missing, past the last line, VAL, RUN, RESTORE, LIST, hidden, computed",
         writeTemp("jumps.hobeta", hobetaFile(jumpsProgram())), {}, jumps},
        {"the same with the values and codes shown", writeTemp("jumps.hobeta", hobetaFile(jumpsProgram())),
         {"--show=numbers,codes"}, jumps},
        {"the same with the addresses", writeTemp("jumps.hobeta", hobetaFile(jumpsProgram())), {"--addresses"}, jumps},
        {"repeated numbers: the first of them",
         writeTemp("repeated.hobeta", hobetaFile(containers::concat(
                                          {line(10, {{kGoTo}, number(20)}), line(20, {{kPrint}, chars("1")}),
                                           line(20, {{kPrint}, chars("2")}), line(30, {{kGoTo}, number(20)})}))),
         {}, {{"20", "P1-L20"}, {"20", "P1-L20"}}},
        {"out of order: the first line numbered as high or higher",
         writeTemp("order.hobeta", hobetaFile(containers::concat({line(10, {{kGoTo}, number(20)}),
                                                                   line(30, {{kPrint}, chars("1")}),
                                                                   line(20, {{kPrint}, chars("2")})}))),
         {}, {{"20", "P1-L30"}}},
        {"a target cut by the wrap links on both lines",
         writeTemp("wrap.hobeta",
                   hobetaFile(containers::concat(
                       {line(10, {{kPrint}, chars("\"" + std::string(56, 'a') + "\":"), {kGoTo}, number(1000)}),
                        line(1000, {{kPrint}, chars("1")})}))),
         {"--width=80"}, {{"10", "P1-L1000"}, {"00", "P1-L1000"}}},
        {"several programs on one page", containers::writeFile("two.tap", tapeOf({jumpsProgram(), jumpsProgram()})),
         {}, [&] {
             Links both = jumps;
             for (auto [text, target] : jumps) both.emplace_back(text, "P2" + target.substr(2));
             return both;
         }(), 2},
        {"USR calls without the disassembly: nothing to link to",
         writeTemp("usr.hobeta", hobetaFile(usrProgram())), {}, {}},
        {"USR calls with it: the code in the program, not the ROM",
         writeTemp("usr.hobeta", hobetaFile(usrProgram())), {"--disassemble"}, {{"23908", "P1-usr23908"}}},
        {"USR VAL",
         writeTemp("usrval.hobeta", hobetaFile(containers::concat({line(5, {{kRandomize, kUsr, kVal}, chars("\"23887\"")}),
                                                                    line(10, {{kRem, 0xC9}})}))),
         {"--disassemble"}, {{"VAL \"23887\"", "P1-usr23887"}}},
    };
}

}  // namespace

// Each jump links to the line the machine lands on, each USR call with
// its code disassembled below to the row that code starts at; every
// target is an anchor of the page, every anchor there once, and the text
// is still what --print writes.
TEST(Html, LinksGoWhereTheMachineGoes) {
    for (const LinkCase& c : linkCases()) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> html = {"kelmot", "--format=html", c.file};
        html.insert(html.end(), c.args.begin(), c.args.end());
        const ViewerRun run = runWithArgs(html, {}, 80, 25, kPipe);
        ASSERT_EQ(run.status, kExitOk) << run.err;
        EXPECT_EQ(linksOf(run.out), c.links);
        const std::map<std::string, int> anchors = anchorsOf(run.out);
        for (const auto& [text, target] : c.links) EXPECT_EQ(anchors.count(target), 1u) << target;
        for (const auto& [id, times] : anchors) EXPECT_EQ(times, 1) << id;
        std::string printed;
        for (unsigned k = 1; k <= c.programs; ++k) {
            std::vector<std::string> print = {"kelmot", "--charset=spectrum", c.file};
            if (c.programs > 1) print.push_back("#" + std::to_string(k));
            print.insert(print.end(), c.args.begin(), c.args.end());
            printed += runWithArgs(print, {}, 80, 25, kPipe).out;
        }
        EXPECT_EQ(preTexts(run.out), printed);
    }
}

// Every BASIC line has its anchor, numbered within its program and told
// apart where numbers repeat; the code row's anchor stands on its label.
TEST(Html, AnchorsNameEachLineOnce) {
    const std::string repeated =
        writeTemp("anchors.hobeta", hobetaFile(containers::concat({line(10, {{kPrint}, chars("1")}),
                                                                   line(10, {{kPrint}, chars("2")}),
                                                                   line(0, {{kPrint}, chars("3")}),
                                                                   line(10, {{kPrint}, chars("4")})})));
    const std::string page0 = runWithArgs({"kelmot", "--format=html", repeated}, {}, 80, 25, kPipe).out;
    EXPECT_EQ(anchorsOf(page0), (std::map<std::string, int>{
                                    {"P1-L10", 1}, {"P1-L10-2", 1}, {"P1-L0", 1}, {"P1-L10-3", 1}, {"P1-end", 1}}));
    const std::string usr = writeTemp("usr.hobeta", hobetaFile(usrProgram()));
    const std::string page = runWithArgs({"kelmot", "--format=html", "--disassemble", usr}, {}, 80, 25, kPipe).out;
    EXPECT_NE(page.find("\n<a id=\"P1-usr23908\"></a>            usr23908:\n"), std::string::npos);
}
