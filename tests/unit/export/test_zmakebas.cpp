// --format=zmakebas: what it writes goes back through Debian's zmakebas to
// the same bytes, and what cannot go back is told on standard error.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/exit_status.h"
#include "container_helpers.h"
#include "viewer_harness.h"

using namespace harness;

namespace {

constexpr Process kPipe{.outIsTerminal = false};

std::vector<u8> bytesOf(std::initializer_list<std::vector<u8>> lines) {
    std::vector<u8> program;
    for (const auto& line : lines) program.insert(program.end(), line.begin(), line.end());
    return program;
}

// Tokenised bytes zmakebas makes of `text`.
std::vector<u8> zmakebasOf(const std::string& name, const std::string& text) {
    const std::vector<u8> source(text.begin(), text.end());
    const std::string path = containers::writeFile(name + ".bas", source);
    containers::needTool("zmakebas");
    containers::run("zmakebas -r -o '" + containers::tempPath(name + ".raw") + "' '" + path + "'");
    return containers::readFile(containers::tempPath(name + ".raw"));
}

// kelmot --format=zmakebas on a HoBeta file of `program`.
ViewerRun printed(const std::string& name, const std::vector<u8>& program, int autostart = -1) {
    const std::string file = writeTemp(name + ".hobeta", hobetaFile(program, "prog", autostart));
    return runWithArgs({"kelmot", "--format=zmakebas", file}, {}, 80, 25, kPipe);
}

struct Rebuilt {
    ViewerRun run;
    std::vector<u8> bytes;
};

// Prints `program` for zmakebas and has zmakebas make it again.
Rebuilt rebuilt(const std::string& name, const std::vector<u8>& program) {
    ViewerRun run = printed(name, program);
    return {run, zmakebasOf(name + "-again", run.out)};
}

TEST(Zmakebas, TypedProgramsComeBackByteForByte) {
    struct Case {
        const char* name;
        std::string text;
    };
    const Case cases[] = {
        {"udgs", "10 PRINT \"\\a\\b\\t\\u\";\"\\A\"\n"},
        {"blocks", "10 PRINT \"\\  \\ '\\' \\''\\:.\\.:\\::\\ .\\. \"\n"},
        {"signs", "10 PRINT \"\\*`\": REM \\*` and `\n"},
        {"colour codes", "10 PRINT \"\\{16}\\{2}red\\{17}\\{6}\\{22}\\{1}\\{2}at\\{13}\"\n"},
        {"tokens in text", "10 PRINT \"\\{245}\\{234}\\{165}\": REM \\{236} print goto \\{255}\n"},
        {"backslash at the end", "10 REM ends with \\{92}\n20 PRINT \"\\\\\"\n"},
        {"at sign and quotes", "10 PRINT \"@a\"\"b\"\"\";\"\\@\": REM @label: \"\n"},
        {"line 0 and 9999", "0 REM first\n9999 STOP\n"},
        {"long line", "10 PRINT \"" + std::string(600, 'x') + "\": REM " + std::string(400, 'y') + "\n"},
        {"keywords", "10 DEF FN a(x)=x*2: GO TO 20: GO SUB 30: RANDOMIZE USR 0\n"
                     "20 OPEN #4;\"b\": CLOSE #4: PRINT INKEY$;SCREEN$ (1,2);STR$ 1;CHR$ 65\n"
                     "30 IF a<=b AND a>=c OR a<>d THEN PRINT VAL$ \"1\";VAL \"2\": RETURN\n"},
        {"numbers", "10 LET a=1.5e3+.5+1.+BIN 101-1E-5: PRINT 65535*24999;x1;a1b\n"},
        {"names like keywords", "10 LET into=1: LET total=2: LET atob=3: LET pix=4\n"},
        {"spaces kept", "10 REM    three spaces, trailing  \n20 PRINT \"  \"\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<u8> original = zmakebasOf("typed", c.text);
        const Rebuilt again = rebuilt("typed", original);
        EXPECT_EQ(again.run.status, kExitOk);
        EXPECT_EQ(again.run.err, "");
        EXPECT_EQ(again.bytes, original) << again.run.out;
    }
}

// Bytes no typed line gives, which the escapes still make again.
TEST(Zmakebas, UntypedBytesComeBackByteForByte) {
    struct Case {
        const char* name;
        std::vector<u8> program;
    };
    const Case cases[] = {
        {"bytes after ENTER", basicLine(10, {0xF5, '"', 'a', '"', 0x0D, 'z', '1', 0x0D})},
        {"spaces and digits outside strings", basicLine(10, {0xF5, ' ', 'a', ' ', '1', '.', '2', 0x0D})},
        {"keyword letters", basicLine(10, {0xF1, 'p', 'r', 'i', 'n', 't', '=', 't', 'o', ';', 'i', 'n', 'k', '1', 0x0D})},
        {"joined comparisons", basicLine(10, {0xFA, 'a', '<', '=', 'b', '>', '=', 'c', '<', '>', 'd', 0x0D})},
        {"marker behind a keyword", basicLine(10, {0xF5, 0x0E, 0, 0, 5, 0, 0, 0x0D})},
        {"controls outside strings", basicLine(10, {0xF5, 0x10, 0x02, 0x16, 1, 2, '\\', '@', 0x0D})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rebuilt again = rebuilt("untyped", c.program);
        EXPECT_EQ(again.run.err, "");
        EXPECT_EQ(again.bytes, c.program) << again.run.out;
    }
}

TEST(Zmakebas, WhatCannotGoBackIsToldAndTheRestKept) {
    const std::vector<u8> print1 = basicLine(10, {0xF5, '1', 0x0E, 0, 0, 1, 0, 0, 0x0D});
    struct Case {
        const char* name;
        std::vector<u8> program;
        const char* warning;
        const char* text;  // in what is printed
    };
    const Case cases[] = {
        {"hidden number", basicLine(30, {0xF5, '0', 0x0E, 0, 0, 0xA7, 0x61, 0, 0x0D}),
         "kelmot: line 30: hidden number 24999 differs from its digits 0; the digits are kept\n", "30 PRINT 0\n"},
        {"number without digits", basicLine(10, {0xF5, 'x', '+', 0x0E, 0, 0, 5, 0, 0, 0x0D}),
         "kelmot: line 10: hidden number 5 has no digits before it; it is lost\n", "10 PRINT x+\n"},
        {"BIN without digits", basicLine(10, {0xF5, 0xC4, 0x0E, 0, 0, 0, 0, 0, 0x0D}),
         "kelmot: line 10: hidden number 0 after BIN without digits is lost: zmakebas stores none there\n",
         "10 PRINT BIN\n"},
        {"no ENTER", basicLine(10, {0xF5, '"', 'a', '"'}),
         "kelmot: line 10: it does not end with ENTER; zmakebas adds one\n", "10 PRINT \"a\"\n"},
        {"length past the end", bytesOf({{0, 10, 9, 0, 0xEA, 'a', 'b'}}),
         "kelmot: line 10: its length 9 runs past the end of the program; the line ends there\n"
         "kelmot: line 10: it does not end with ENTER; zmakebas adds one\n",
         "10 REM ab\n"},
        {"bytes after the last line", bytesOf({print1, {0x00, 0x0A}}),
         "kelmot: the 2 bytes after the last line are lost\n", "10 PRINT 1\n"},
        {"line above 9999", basicLine(10000, {0xE2, 0x0D}),
         "kelmot: line 10000: zmakebas takes rising line numbers up to 9999; written as line 0\n", "0 STOP\n"},
        {"lines out of order", bytesOf({basicLine(20, {0xE2, 0x0D}), basicLine(10, {0xE2, 0x0D})}),
         "kelmot: line 10: zmakebas takes rising line numbers up to 9999; written as line 21\n", "21 STOP\n"},
        {"no number left", bytesOf({basicLine(9999, {0xE2, 0x0D}), basicLine(9999, {0xE6, 0x0D})}),
         "kelmot: line 9999: zmakebas takes rising line numbers up to 9999; the line is left out (as a comment)\n",
         "# 9999 NEW\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Rebuilt again = rebuilt("lossy", c.program);
        EXPECT_EQ(again.run.status, kExitOk);
        EXPECT_EQ(again.run.err, c.warning);
        EXPECT_NE(again.run.out.find(c.text), std::string::npos) << again.run.out;
    }
}

// zmakebas reads at most 2029 characters of a line: one at the limit goes
// back; one past it (machine code in a REM soon is, at up to six
// characters a byte) is named with the limit, and zmakebas does refuse it.
TEST(Zmakebas, LinesTooLongForZmakebasAreNamed) {
    const auto remOf = [](std::size_t letters) {
        std::vector<u8> body = {0xEA};
        body.insert(body.end(), letters, 'a');
        body.push_back(0x0D);
        return basicLine(10, body);
    };
    const std::vector<u8> longest = remOf(2022);  // "10 REM " and 2022 letters
    const Rebuilt again = rebuilt("longest", longest);
    EXPECT_EQ(again.run.err, "");
    EXPECT_EQ(again.bytes, longest);

    std::vector<u8> code = {0xEA};
    code.insert(code.end(), 400, 0xFF);  // each written as \{255}
    code.push_back(0x0D);
    for (const auto& [program, size] : {std::pair{remOf(2023), 2030}, std::pair{basicLine(20, code), 2407}}) {
        const ViewerRun run = printed("toolong", program);
        EXPECT_EQ(run.status, kExitOk);
        const std::string number = program[1] == 10 ? "10" : "20";
        EXPECT_EQ(run.err, "kelmot: line " + number + ": its text is " + std::to_string(size) +
                               " characters, longer than the 2029 zmakebas reads in one line; zmakebas will refuse it\n");
        const std::string source = containers::writeFile("toolong.bas", std::vector<u8>(run.out.begin(), run.out.end()));
        containers::needTool("zmakebas");
        EXPECT_EQ(containers::exitStatus("zmakebas -r -o /dev/null '" + source + "' 2>/dev/null"), 1);
    }
}

TEST(Zmakebas, FirstLineSaysHowToRebuild) {
    const std::vector<u8> program = basicLine(10, {0xE2, 0x0D});
    EXPECT_EQ(printed("start", program, 10).out, "# zmakebas -a 10 -n \"prog\" -o prog.tap this.bas\n10 STOP\n");
    EXPECT_EQ(printed("nostart", program).out, "# zmakebas -n \"prog\" -o prog.tap this.bas\n10 STOP\n");
}

// A program that starts itself at line 0 (zmakebas takes -a 0) keeps it,
// from a tape header and from a HoBeta file's autostart marker alike.
TEST(Zmakebas, AutostartAtLineZeroIsKept) {
    const std::string source = containers::writeFile("zero.bas", {'0', ' ', 'S', 'T', 'O', 'P', '\n'});
    const std::string tape = containers::tempPath("zero.tap");
    containers::needTool("zmakebas");
    containers::run("zmakebas -a 0 -n zero -o '" + tape + "' '" + source + "'");
    EXPECT_EQ(runWithArgs({"kelmot", "--format=zmakebas", tape}, {}, 80, 25, kPipe).out,
              "# zmakebas -a 0 -n \"zero\" -o zero.tap this.bas\n0 STOP\n");
    const std::vector<u8> program = basicLine(0, {0xE2, 0x0D});
    EXPECT_EQ(printed("zero", program, 0).out, "# zmakebas -a 0 -n \"prog\" -o prog.tap this.bas\n0 STOP\n");
}

TEST(Zmakebas, FormatTakesTextOrZmakebas) {
    const std::string file = writeTemp("format.hobeta", hobetaFile(basicLine(10, {0xE2, 0x0D})));
    const ViewerRun text = runWithArgs({"kelmot", "--format=text", file}, {}, 80, 25, kPipe);
    EXPECT_EQ(text.out, runWithArgs({"kelmot", "--print", file}, {}, 80, 25, kPipe).out);
    const ViewerRun bad = runWithArgs({"kelmot", "--format=basic", file}, {}, 80, 25, kPipe);
    EXPECT_EQ(bad.status, kExitUsage);
    EXPECT_EQ(bad.err, "kelmot: --format takes text, zmakebas, html, asm, tap, tzx, pzx, wav, hobeta, plus3dos, p, raw or png, not 'basic'\n");
}

}  // namespace
