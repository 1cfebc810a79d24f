// NextBASIC: its keywords as the listing shows them, '%' integer
// expressions, ';' comments, PROC references and the Next's text form.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/references.h"
#include "app/options.h"
#include "app/screenless.h"
#include "basic/audit.h"
#include "export/next_text.h"
#include "export/print.h"
#include "formats/detect.h"
#include "formats/plus3dos.h"
#include "formats/zmakebas_text.h"
#include "viewer_harness.h"

namespace {

constexpr u8 kEnter = 13, kMarker = 14;

// Digits and the hidden integer behind them.
std::vector<u8> number(const std::string& digits, unsigned hidden) {
    std::vector<u8> bytes(digits.begin(), digits.end());
    bytes.insert(bytes.end(), {kMarker, 0, 0, static_cast<u8>(hidden & 0xFF), static_cast<u8>(hidden >> 8), 0});
    return bytes;
}

// Lines 10, 20, ... of NextBASIC with these bodies (ENTER added).
Program nextProgram(const std::vector<std::vector<u8>>& bodies) {
    Program p;
    unsigned n = 10;
    for (std::vector<u8> body : bodies) {
        body.push_back(kEnter);
        p.basic.insert(p.basic.end(), {static_cast<u8>(n >> 8), static_cast<u8>(n & 0xFF),
                                       static_cast<u8>(body.size()), static_cast<u8>(body.size() >> 8)});
        p.basic.insert(p.basic.end(), body.begin(), body.end());
        n += 10;
    }
    p.dialect = &nextBasic();
    return p;
}

std::vector<u8> bytes(std::initializer_list<std::vector<u8>> parts) {
    std::vector<u8> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}
std::vector<u8> text(const std::string& s) { return {s.begin(), s.end()}; }

std::string printed(const Program& program, DisplayFlags flags = DisplayFlags{.comments = true}) {
    app::PrintedListing listing;
    app::listPrinted(program, flags, app::Options{}, listing);
    std::string out;
    appendPrinted(listing.listing.list, nullptr, out);
    return out;
}

TEST(NextBasic, KeywordsAndWhereTheyAreCharacters) {
    const struct {
        std::vector<u8> body;
        const char* listed;
    } cases[] = {
        {bytes({{0x93}, text("main()")}), "   10 PROC main()\n"},
        {bytes({{0x91}, text("main()")}), "   10 DEFPROC main()\n"},
        {{0x81}, "   10 TIME \n"},
        {{0x82, 'a'}, "   10 PRIVATE a\n"},
        {{0x84}, "   10 ENDIF\n"},
        {{0x85}, "   10 EXIT \n"},
        {{0x86}, "   10 REF \n"},
        {{0x87}, "   10 PEEK$ \n"},
        {bytes({{0xF1}, text("a=b"), {0x8B}, text("c")}), "   10 LET a=b MOD c\n"},
        {bytes({{0xF1}, text("%a=%b"), {0x8C}, text("2")}), "   10 LET %a=%b<<2\n"},
        {{0x8D, 0x8E, 0x8F, 0x90}, "   10 >>UNTIL ERROR ON \n"},
        {{0x92, 0x94, 0x95, 0x96, 0x97, 0x98}, "   10 ENDPROC LOCAL DRIVER WHILE REPEAT ELSE \n"},
        {{0x99, 0x9B, 0x9D, 0x9F, 0xA0, 0xA1, 0xA2}, "   10 REMOUNT TILE PALETTE PWD CD MKDIR RMDIR \n"},
        {{0xA3, 0xA4}, "   10 SPECTRUM PLAY \n"},
        // A statement keyword inside a statement is NextBASIC, not a
        // machine-code trick: BANK n POKE.
        {bytes({{0x9A}, number("20", 20), {0xF4}, number("0", 0), text(","), number("1", 1)}),
         "   10 BANK 20POKE 0,1\n"},
        // In strings and comments the Next's codes are graphics characters.
        {{0xF5, '"', 0x93, 0xA3, '"'}, "   10 PRINT \"[147][163]\"\n"},
        {{0xEA, 0x93, 0xF5}, "   10 REM [147][245]\n"},
        // A statement without LET: its number is a number.
        {bytes({text("n="), number("11", 11), text(":m="), number("2", 2)}), "   10 n=11:m=2\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.listed);
        EXPECT_EQ(printed(nextProgram({c.body})), c.listed);
    }
}

TEST(NextBasic, ASemicolonWhereAStatementStartsIsAComment) {
    const struct {
        std::vector<u8> body;
        bool comments;
        const char* listed;
    } cases[] = {
        {bytes({text("; PRINT x"), {0xF5}}), true, "   10 ; PRINT x[245]\n"},
        {bytes({text("  ;x")}), false, "   10   ;[skiped]\n"},
        {bytes({{0xF5}, text("a:;"), {0xF5}}), true, "   10 PRINT a:;[245]\n"},
        {bytes({{0xF5}, text("a;"), {0xF5}}), true, "   10 PRINT a;PRINT \n"},
        {bytes({{0xF5}, text("\";\";"), {0xF5}}), true, "   10 PRINT \";\";PRINT \n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.listed);
        EXPECT_EQ(printed(nextProgram({c.body}), DisplayFlags{.comments = c.comments}), c.listed);
    }
    // The 48K's BASIC knows no such comment.
    Program p48 = nextProgram({bytes({text(";"), {0xF5}})});
    p48.dialect = &spectrum48();
    EXPECT_EQ(printed(p48), "   10 ;PRINT \n");
}

// Digits behind '%' are an integer expression's: the audit leaves them
// alone, even where a hidden number follows them.
TEST(NextBasic, IntegerExpressionsCarryNoHiddenNumberToAudit) {
    const Program p = nextProgram({
        bytes({{0xFA}, text("%s=0"), {0xCB, 0xEC}, number("220", 220)}),  // IF %s=0 THEN GO TO 220
        bytes({{0xF1}, text("%n="), number("78", 78)}),                   // LET %n=78
        bytes({{0xF1}, text("%n="), number("78", 79)}),                   // LET %n=78, hiding 79
        bytes({{0xF1}, text("n=%"), number("5", 6)}),                     // digits right behind %
    });
    const std::vector<AuditEntry> lying = auditProgram(p.basic, *p.dialect);
    ASSERT_EQ(lying.size(), 1u);
    EXPECT_EQ(lying[0].line, 30);
    EXPECT_EQ(lying[0].digits, "78");
    EXPECT_EQ(programNumbers(p.basic, *p.dialect).size(), 3u);
}

TEST(NextBasic, ProcLandsOnTheLineThatDefinesIt) {
    const Program p = nextProgram({
        bytes({{0x93}, text(" Main()")}),
        bytes({{0x93}, text("gone(1)")}),
        bytes({{0x91}, text(" main()")}),
        bytes({{0x91}, text("main()")}),
    });
    const CrossReferences xref = collectReferences(p.basic, *p.dialect);
    ASSERT_EQ(xref.references.size(), 2u);
    const Reference& found = xref.references[0];
    EXPECT_EQ(found.form, TargetForm::Procedure);
    EXPECT_EQ(found.digits, "Main");
    EXPECT_EQ(keywordText(found), "PROC");
    EXPECT_FALSE(found.computed);
    EXPECT_EQ(found.landing, 2u);
    EXPECT_EQ(found.target, 30);
    EXPECT_EQ(found.offset, 2u);
    EXPECT_TRUE(xref.references[1].computed);
    EXPECT_EQ(xref.references[1].digits, "gone");
    EXPECT_EQ(xref.referrers(2).size(), 1u);
    // The 48K's BASIC has no PROC: byte 0x93 is a graphic there.
    EXPECT_TRUE(collectReferences(p.basic, spectrum48()).references.empty());
}

TEST(NextBasic, TheNextsTextForm) {
    Program p = nextProgram({
        bytes({text("; a comment "), {0xF5}}),
        bytes({{0x93}, text("main():"), {0xF5}, text("\"\x90\x81`\""), text(";"), {0xC2}, number("65", 65)}),
        bytes({{0xFA}, text("%a<"), number("2", 2), {0xCB, 0x9E}, text("1")}),
        bytes({{0xEA}, text("x"), {0x05}}),
    });
    p.startLine = 20;
    const ZmakebasText made = nextText(p);
    EXPECT_EQ(made.text,
              "#autostart 20\n"
              "10 ; a comment \\{245}\n"
              "20 PROC main(): PRINT \"\\A\u259D\u00A3\"; CHR$ 65\n"
              "30 IF %a < 2 THEN SPRITE 1\n"
              "40 REM x\\{5}\n");
    EXPECT_EQ(made.warnings, (std::vector<std::string>{"line 10: byte 245 cannot be typed; written as \\{245}",
                                                        "line 40: byte 5 cannot be typed; written as \\{5}"}));
}

std::string withoutNotes(const std::string& text) {
    std::string kept;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at) + 1;
        if (text.compare(at, 2, "#%") != 0) kept += text.substr(at, end - at);
        at = end;
    }
    return kept;
}

// kelmot's text of a NextBASIC program reads back as the very program, in
// NextBASIC; its notes are lines txt2bas passes over, so txt2bas reads the
// text form as it is without them.
TEST(NextBasic, ItsTextWithNotesComesBackByteForByte) {
    const struct {
        const char* name;
        std::vector<std::vector<u8>> bodies;
        std::vector<u8> after;      // bytes behind the last line
        std::vector<u8> variables;
        bool autostart;
        const char* note;  // a note the text must carry; empty for none
    } cases[] = {
        {"keywords", {bytes({{0x93}, text("main():"), {0xE2}}), bytes({{0x91}, text("main()")}), {0x92, ':', 0x99}},
         {}, {}, true, ""},
        {"integer expressions",
         {bytes({{0xF1}, text("%i=%i+1")}), bytes({{0xFA}, text("%i=10"), {0xCB}, text("%i="), number("2", 2)}),
          bytes({{0xF1}, text("a=%k&$df:"), {0xEB}, text("%i="), number("1", 1), {0xCC}, text("%a"), {0x8C}, text("2")})},
         {}, {}, true, ""},
        {"comments", {bytes({text("; a comment "), {0xF5}}), bytes({{0xF5}, text("a:;x "), {0xF5}}), bytes({{0xEA}, text(" x y")})},
         {}, {}, true, ""},
        {"dot command", {bytes({text(".cd games:"), {0xF5}, number("2", 2)}), bytes({{0xFA}, text("a"), {0xCB}, text(".ls")})},
         {}, {}, true, ""},
        {"the line's own spaces", {bytes({{0xF1}, text("a = "), number("1", 1)}), bytes({{0xDA}, number("0 ", 0), text(":  x="), number("1", 1)})},
         {}, {}, true, ""},
        {"graphics in a string", {{0xF5, '"', 0x90, 0x81, 0x60, 0x7F, '\\', '"'}}, {}, {}, true, ""},
        {"hidden number that differs", {bytes({{0xF5}, number("1", 2)})}, {}, {}, true, "#% number 1 0000020000\n"},
        {"space at the end", {bytes({{0xF5}, text("a ")})}, {}, {}, true, "#% raw 000A0400F561200D\n"},
        {"space the text form puts there too", {bytes({{0xFA}, text("n > "), number("0", 0)})}, {}, {}, true, "#% raw "},
        {"no autostart", {{0xE2}}, {}, {}, false, "#% basic next\n"},
        {"variables", {{0xE2}}, {}, {0x61, 0, 0, 1, 0, 0, 0x80}, true, "#% variables 61000001000080\n"},
        {"bytes after the last line", {{0xE2}}, {0x00, 0x0A}, {}, true, "#% after 000A\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Program p = nextProgram(c.bodies);
        p.basic.insert(p.basic.end(), c.after.begin(), c.after.end());
        p.variables = c.variables;
        p.startLine = c.autostart ? 10 : 0;
        const std::string written = nextTextWithNotes(p).text;
        if (*c.note != '\0')
            EXPECT_NE(written.find(c.note), std::string::npos) << written;
        else
            EXPECT_EQ(written.find("#%"), std::string::npos) << written;
        EXPECT_EQ(withoutNotes(written), nextText(p).text);
        const std::span<const u8> textBytes(reinterpret_cast<const u8*>(written.data()), written.size());
        EXPECT_TRUE(looksLikeZmakebasText(textBytes)) << written;
        std::string error;
        const std::optional<TextProgram> back = readZmakebasText(textBytes, error);
        ASSERT_TRUE(back) << error << "\n" << written;
        EXPECT_EQ(back->program.basic, p.basic) << written;
        EXPECT_EQ(back->program.variables, p.variables);
        EXPECT_EQ(back->program.startLine, p.startLine);
        EXPECT_EQ(back->program.dialect->id, DialectId::Next);
    }
}

// Text in the Next's form opens as NextBASIC when it says so before its
// first line; zmakebas text stays the 48K's, ASCII only, its backslashes
// at a line's end joining lines.
TEST(NextBasic, ItsTextOpensAsNextBasic) {
    const struct {
        std::string text;
        DialectId dialect;
        std::vector<u8> basic;
        u16 startLine;
    } cases[] = {
        {"#autostart 20\n10 PRINT \"\u00A3\"\n20 REM a\\\n", DialectId::Next,
         bytes({harness::basicLine(10, {0xF5, '"', 0x60, '"', kEnter}), harness::basicLine(20, {0xEA, 'a', '\\', kEnter})}), 20},
        {"# made by hand\n#% basic next\n10 PROC a()\n", DialectId::Next, harness::basicLine(10, {0x93, 'a', '(', ')', kEnter}), 0},
        {"10 PROC a()\n#autostart 10\n", DialectId::Spectrum48,
         harness::basicLine(10, {'P', 'R', 'O', 'C', 'a', '(', ')', kEnter}), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const std::vector<u8> file(c.text.begin(), c.text.end());
        const OpenResult opened = openContainerBytes(file, "prog.txt", "prog.txt", OpenOptions{});
        ASSERT_TRUE(opened.catalogue) << opened.error;
        const Program* program = opened.catalogue->program(0);
        ASSERT_NE(program, nullptr);
        EXPECT_EQ(program->dialect->id, c.dialect);
        EXPECT_EQ(opened.catalogue->format, c.dialect == DialectId::Next ? "NextBASIC text" : "zmakebas text");
        EXPECT_EQ(program->basic, c.basic);
        EXPECT_EQ(program->startLine, c.startLine);
    }
    const std::string pound = "10 PRINT \"\u00A3\"\n";
    EXPECT_FALSE(looksLikeZmakebasText(std::span(reinterpret_cast<const u8*>(pound.data()), pound.size())));
}

}  // namespace

// The same bytes are NextBASIC only in a container a Next writes: in a
// HoBeta file (a TR-DOS disk's) a byte 0x81-0xA2 outside strings is the
// code a protected loader hides in its lines, and the listing stays the
// 48K's.
TEST(NextBasic, OnlyWhereANextSavesItsPrograms) {
    Program saved;
    saved.basic = {0x00, 0x0A, 0x03, 0x00, 0x91, 'x', 0x0D};  // 10 PROC x
    const struct {
        std::vector<u8> file;
        const char* name;
        DialectId expected;
    } cases[] = {
        {plus3dosOfProgram(saved), "next.bas", DialectId::Next},
        {harness::hobetaFile(saved.basic), "loader.$b", DialectId::Spectrum48},
    };
    for (const auto& c : cases) {
        const OpenResult opened = openContainerBytes(c.file, c.name, c.name, OpenOptions{});
        ASSERT_TRUE(opened.catalogue) << c.name << ": " << opened.error;
        const Program* program = opened.catalogue->program(0);
        ASSERT_NE(program, nullptr) << c.name;
        EXPECT_EQ(program->dialect->id, c.expected) << c.name;
    }
}
