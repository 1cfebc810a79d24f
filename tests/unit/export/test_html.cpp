// --format=html: a standalone page whose listing text is exactly what
// --print writes (with the Spectrum's characters), in the palette's
// colours, safe to open whatever bytes the program holds.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/exit_status.h"
#include "basic/slist.h"
#include "config/palette.h"
#include "container_helpers.h"
#include "export/html.h"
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
