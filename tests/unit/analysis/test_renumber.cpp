// Renumbering against zmakebas: the program zmakebas makes of the text
// renumbered by hand is what renumbering zmakebas's program of the original
// text must give, byte for byte (its line lengths, digits and hidden
// numbers, VAL strings), with a warning for each reference that could not
// simply follow its line.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "analysis/renumber.h"
#include "basic/dialect.h"
#include "container_helpers.h"
#include "formats/hobeta.h"
#include "viewer_harness.h"

namespace {

std::vector<u8> joinedLines(std::initializer_list<std::vector<u8>> lines) {
    std::vector<u8> all;
    for (const std::vector<u8>& line : lines) all.insert(all.end(), line.begin(), line.end());
    return all;
}

struct Case {
    const char* what;
    const char* before;
    RenumberSteps steps;
    const char* after;
    std::vector<std::string> warnings;
};

TEST(Renumber, ReferencesFollowTheirLines) {
    const Case cases[] = {
        {"digits and their hidden numbers", "5 GO TO 7\n7 GO SUB 5: RUN 7\n8 RESTORE 8: LIST 5: LLIST 7\n",
         {10, 10}, "10 GO TO 20\n20 GO SUB 10: RUN 20\n30 RESTORE 30: LIST 10: LLIST 20\n", {}},
        {"SAVE LINE, not INPUT LINE", "1 SAVE \"a\" LINE 2\n2 INPUT LINE a$\n", {100, 5},
         "100 SAVE \"a\" LINE 105\n105 INPUT LINE a$\n", {}},
        {"VAL strings, longer and shorter", "1 GO TO VAL \"3\"\n3 GO SUB VAL \"1\"\n", {1000, 1000},
         "1000 GO TO VAL \"2000\"\n2000 GO SUB VAL \"1000\"\n", {}},
        {"a missing target goes to the line that would run", "10 GO TO 15\n20 STOP\n", {1, 1}, "1 GO TO 2\n2 STOP\n",
         {"line 1 (was 10): GO TO 15 names no line; now 2, the line it went on to"}},
        {"past the last line stays past it", "10 GO TO 50\n20 STOP\n", {1, 1}, "1 GO TO 50\n2 STOP\n",
         {"line 1 (was 10): GO TO 50 is past the last line; now 50, still past it"}},
        {"past the last line moved past the new last line", "1 GO TO 5\n2 STOP\n", {10, 10}, "10 GO TO 21\n20 STOP\n",
         {"line 10 (was 1): GO TO 5 is past the last line; now 21, still past it"}},
        {"a computed target is left alone", "10 GO TO 10+x\n20 RUN n\n", {100, 10}, "100 GO TO 10+x\n110 RUN n\n",
         {"line 100 (was 10): GO TO is computed; left as it is", "line 110 (was 20): RUN is computed; left as it is"}},
        {"strings and comments are text", "10 PRINT \"GO TO 10\": REM GO TO 10\n", {20, 10},
         "20 PRINT \"GO TO 10\": REM GO TO 10\n", {}},
        {"colour codes between the keyword and its target", "10 GO TO \\{20}\\{1}\\{20}\\{0}VAL \"20\"\n20 GO SUB \\{16}\\{2}10\n",
         {100, 10}, "100 GO TO \\{20}\\{1}\\{20}\\{0}VAL \"110\"\n110 GO SUB \\{16}\\{2}100\n", {}},
        {"one message for each line and fault", "10 GO TO a: GO SUB b: RUN c: GO TO 99\n", {100, 10},
         "100 GO TO a: GO SUB b: RUN c: GO TO 101\n",
         {"line 100 (was 10): GO TO is computed; left as it is (and 2 more like it there)",
          "line 100 (was 10): GO TO 99 is past the last line; now 101, still past it"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<u8> before = containers::zmakebasProgram("renumber-a" + std::to_string(n), c.before);
        const std::vector<u8> after = containers::zmakebasProgram("renumber-b" + std::to_string(n++), c.after);
        const Renumbered made = renumberProgram(before, std::nullopt, c.steps);
        ASSERT_EQ(made.error, "");
        EXPECT_EQ(made.basic, after);
        EXPECT_EQ(made.warnings, c.warnings);
    }
}

// A hidden number that said another line than its digits: the machine went
// where the hidden number said, and so does the renumbered reference, its
// digits now telling the truth.
TEST(Renumber, HiddenNumberDecidesTheTarget) {
    std::vector<u8> program = harness::basicLine(10, {0xEC, '2', '0', 0x0E, 0, 0, 30, 0, 0, 0x0D});  // GO TO 20 (30)
    for (unsigned line : {20u, 30u}) {
        const std::vector<u8> stop = harness::basicLine(line, {0xE2, 0x0D});
        program.insert(program.end(), stop.begin(), stop.end());
    }
    const Renumbered made = renumberProgram(program, std::nullopt, {1, 1});
    std::vector<u8> expected = harness::basicLine(1, {0xEC, '3', 0x0E, 0, 0, 3, 0, 0, 0x0D});
    for (unsigned line : {2u, 3u}) {
        const std::vector<u8> stop = harness::basicLine(line, {0xE2, 0x0D});
        expected.insert(expected.end(), stop.begin(), stop.end());
    }
    EXPECT_EQ(made.basic, expected);
    ASSERT_EQ(made.warnings.size(), 1u);
    EXPECT_EQ(made.warnings[0], "line 1 (was 10): GO TO 20 hid another number; digits and hidden number now 3");
}

TEST(Renumber, AutostartAndBytesBehindTheLastLine) {
    std::vector<u8> program = containers::zmakebasProgram("renumber-auto", "10 REM a\n20 REM b\n30 REM c\n");
    program.insert(program.end(), {0xAB, 0xCD});  // too few for a line: kept
    struct Start {
        std::optional<u16> before, after;
    };
    for (const Start s : {Start{20, 2}, Start{25, 3}, Start{0, 1}, Start{std::nullopt, std::nullopt}}) {
        const Renumbered made = renumberProgram(program, s.before, {1, 1});
        EXPECT_EQ(made.autostart, s.after);
        EXPECT_EQ(std::vector<u8>(made.basic.end() - 2, made.basic.end()), (std::vector<u8>{0xAB, 0xCD}));
    }
}

// The whole program renumbered: its autostart line, and its title's start
// line and sizes (VAL "20" becoming VAL "2000" makes it two bytes longer).
TEST(Renumber, ProgramTitleFollows) {
    Program program;
    program.basic = containers::zmakebasProgram("renumber-title", "10 GO TO VAL \"20\"\n20 STOP\n");
    const unsigned size = static_cast<unsigned>(program.basic.size());
    program.startLine = 20;
    HoHdr header{};
    header.file.start = static_cast<u16>(size);
    std::memcpy(header.file.name, "title   ", 8);
    program.title = makeTitle(header, static_cast<int>(size), 20);
    std::vector<std::string> warnings;
    ASSERT_EQ(renumber(program, {1000, 1000}, warnings), "");
    EXPECT_EQ(program.startLine, 2000);
    HoHdr grown = header;
    grown.file.start = static_cast<u16>(size + 2);
    EXPECT_EQ(program.title, makeTitle(grown, static_cast<int>(size + 2), 2000));
}

// NextBASIC's PROC names a procedure, not a line: its bytes stay, and the
// GO TO behind it still moves.
TEST(Renumber, ProcCallsStayAsTheyAre) {
    const Dialect& next = nextBasic();
    const u8 gotoCode = next.codes.lineTargets[2];
    const std::vector<u8> program = joinedLines({
        harness::basicLine(10, {next.codes.proc, 'm', 'a', 'i', 'n', '(', ')', ':', gotoCode, '3', '0', 0x0E, 0, 0, 30, 0,
                                0, 0x0D}),
        harness::basicLine(30, {next.codes.defproc, 'm', 'a', 'i', 'n', '(', ')', 0x0D}),
    });
    const Renumbered made = renumberProgram(program, std::nullopt, {100, 100}, next);
    ASSERT_EQ(made.error, "");
    const std::vector<u8> expected = joinedLines({
        harness::basicLine(100, {next.codes.proc, 'm', 'a', 'i', 'n', '(', ')', ':', gotoCode, '2', '0', '0', 0x0E, 0,
                                 0, 200, 0, 0, 0x0D}),
        harness::basicLine(200, {next.codes.defproc, 'm', 'a', 'i', 'n', '(', ')', 0x0D}),
    });
    EXPECT_EQ(made.basic, expected);
}

// The machine's program ends at the first line numbered 16384 or more
// (such numbers mark the variables): that line and those after it keep
// their numbers, and a jump to them still ends the program.
TEST(Renumber, LinesFrom16384OnAreNotTheProgram) {
    std::vector<u8> program = harness::basicLine(5, {0xEC, '9', 0x0E, 0, 0, 9, 0, 0, 0x0D});  // GO TO 9
    for (unsigned line : {7u, 40000u, 8u}) {
        const std::vector<u8> stop = harness::basicLine(line, {0xE2, 0x0D});
        program.insert(program.end(), stop.begin(), stop.end());
    }
    const Renumbered made = renumberProgram(program, std::nullopt, {1, 1});
    std::vector<u8> expected = harness::basicLine(1, {0xEC, '9', 0x0E, 0, 0, 9, 0, 0, 0x0D});
    for (unsigned line : {2u, 40000u, 8u}) {
        const std::vector<u8> stop = harness::basicLine(line, {0xE2, 0x0D});
        expected.insert(expected.end(), stop.begin(), stop.end());
    }
    EXPECT_EQ(made.basic, expected);
    EXPECT_EQ(made.warnings, std::vector<std::string>{"line 1 (was 5): GO TO 9 is past the last line; now 9, still past it"});
}

TEST(Renumber, RefusedAbove9999) {
    const std::vector<u8> program = containers::zmakebasProgram("renumber-high", "1 REM a\n2 REM b\n3 REM c\n");
    EXPECT_EQ(renumberProgram(program, std::nullopt, {9989, 5}).error, "");  // 9999 at last
    const Renumbered made = renumberProgram(program, std::nullopt, {9990, 6});
    EXPECT_EQ(made.error, "numbering 3 lines from 9990 in steps of 6 would reach 10002, above 9999");
    EXPECT_TRUE(made.basic.empty());
}

// What the steps field and --renumber take.
TEST(Renumber, StepsAsTyped) {
    struct Steps {
        const char* typed;
        std::optional<RenumberSteps> steps;
    };
    for (const Steps& c : {Steps{"", RenumberSteps{10, 10}}, Steps{"  ", RenumberSteps{10, 10}},
                           Steps{"100", RenumberSteps{100, 10}}, Steps{"0,1", RenumberSteps{0, 1}},
                           Steps{"1,0", std::nullopt}, Steps{"10000", std::nullopt}, Steps{"x", std::nullopt}}) {
        SCOPED_TRACE(c.typed);
        const std::optional<RenumberSteps> got = parseRenumberSteps(c.typed);
        ASSERT_EQ(got.has_value(), c.steps.has_value());
        if (got) {
            EXPECT_EQ(got->start, c.steps->start);
            EXPECT_EQ(got->step, c.steps->step);
        }
    }
}

}  // namespace
