// Line-number references: which keywords refer, how their targets read
// (digits and their hidden number, VAL "digits", anything else computed),
// where they land, the index by landing line and the --xref text.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "analysis/references.h"
#include "analysis/xref_text.h"
#include "container_helpers.h"
#include "viewer_harness.h"

using namespace std::string_literals;

namespace {

// "FROM:ST KEYWORD TARGET -> LANDING": TARGET is the digits (after "VAL "
// for a string), "=VALUE" behind digits that differ from it, "?" when
// computed; LANDING the line's number or "end".
std::string describe(const CrossReferences& xref, const Reference& ref) {
    std::string text = std::to_string(ref.line) + ":" + std::to_string(ref.statement) + " " + keywordText(ref) + " ";
    if (ref.computed) return text + "?";
    text += (ref.form == TargetForm::Val ? "VAL " : "") + ref.digits;
    if (ref.digitsDiffer) text += "=" + std::to_string(ref.target);
    return text + " -> " +
           (ref.landing == Reference::kPastEnd ? "end" : std::to_string(xref.lineNumbers[ref.landing]));
}

std::vector<std::string> described(const std::vector<u8>& program) {
    const CrossReferences xref = collectReferences(program);
    std::vector<std::string> lines;
    for (const Reference& ref : xref.references) lines.push_back(describe(xref, ref));
    return lines;
}

// A BASIC line with `body` and ENTER.
void addLine(std::vector<u8>& program, unsigned number, const std::string& body) {
    std::vector<u8> bytes(body.begin(), body.end());
    bytes.push_back(0x0D);
    const std::vector<u8> line = harness::basicLine(number, bytes);
    program.insert(program.end(), line.begin(), line.end());
}

// Digits and the marker with the integer form of `value`.
std::string number(const std::string& digits, unsigned value) {
    const char low = static_cast<char>(value & 0xFF), high = static_cast<char>(value >> 8);
    return digits + std::string{'\x0E', '\0', '\0', low, high, '\0'};
}

TEST(References, TargetsOfProgramsAsTyped) {
    struct Case {
        const char* basic;
        std::vector<std::string> references;
    };
    const Case cases[] = {
        {"10 GO TO 30\n20 STOP\n30 GO SUB 20\n", {"10:1 GO TO 30 -> 30", "30:1 GO SUB 20 -> 20"}},
        {"10 GO TO VAL \"20\"\n20 RUN VAL \" 1 0 \"\n", {"10:1 GO TO VAL 20 -> 20", "20:1 RUN VAL 1 0 -> 10"}},
        // No line 15: the machine goes on to 20; none from 9000 on.
        {"10 GO TO 15\n20 RUN 9000\n", {"10:1 GO TO 15 -> 20", "20:1 RUN 9000 -> end"}},
        {"10 GO TO 100*k: GO SUB n: RESTORE VAL a$: LIST VAL \"x\": GO TO 10+5\n",
         {"10:1 GO TO ?", "10:2 GO SUB ?", "10:3 RESTORE ?", "10:4 LIST ?", "10:5 GO TO ?"}},
        // Keywords alone name no line.
        {"10 RUN: LIST: RESTORE 20: LLIST 10: RESTORE\n20 DATA 1\n", {"10:3 RESTORE 20 -> 20", "10:4 LLIST 10 -> 10"}},
        {"10 SAVE \"x\" LINE 10: INPUT LINE a$: SAVE \"y\" LINE\n", {"10:1 SAVE LINE 10 -> 10"}},
        // THEN starts a statement, as the machine counts them.
        {"10 IF k=5 THEN GO TO 300\n300 IF k THEN SAVE \"x\" LINE 10\n",
         {"10:2 GO TO 300 -> 300", "300:2 SAVE LINE 10 -> 10"}},
        {"10 PRINT \"GO TO 20\": GO TO 20\n20 REM GO TO 10\n", {"10:2 GO TO 20 -> 20"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::vector<u8> program = containers::zmakebasProgram("case" + std::to_string(n++), c.basic);
        ASSERT_FALSE(program.empty()) << c.basic;
        EXPECT_EQ(described(program), c.references) << c.basic;
    }
}

// The bytes are the point: tokens inside strings and comments, hidden
// numbers that differ from their digits, values that are no line number,
// lines out of order and above 9999.
TEST(References, TargetsOfHandMadeBytes) {
    struct Case {
        const char* what;
        std::vector<u8> program;
        std::vector<std::string> references;
    };
    const auto lines = [](std::initializer_list<std::pair<unsigned, std::string>> list) {
        std::vector<u8> program;
        for (const auto& [n, body] : list) addLine(program, n, body);
        return program;
    };
    const Case cases[] = {
        {"keyword tokens in a string and a comment",
         lines({{10, "\xF5\"\xEC" + number("10", 10) + "\":\xEA\xEC" + number("10", 10)}}), {}},
        {"digits 0 hiding 30", lines({{10, "\xEC" + number("0", 30)}, {20, "\xE2"}, {30, "\xE2"}}),
         {"10:1 GO TO 0=30 -> 30"}},
        {"no digits at all", lines({{10, "\xEC" + number("", 10)}}), {"10:1 GO TO ?"}},
        {"spaces inside the digits", lines({{10, "\xEC" + number("1 0", 10)}}), {"10:1 GO TO 1 0 -> 10"}},
        {"VAL of a negative value", lines({{10, "\xEC\xB0\"-5\""}}), {"10:1 GO TO ?"}},
        {"lines out of order: the first numbered 30 or more",
         lines({{10, "\xEC" + number("30", 30)}, {50, "\xE2"}, {30, "\xE2"}}), {"10:1 GO TO 30 -> 50"}},
        {"line above 9999", lines({{10000, "\xEC" + number("10000", 10000)}}), {"10000:1 GO TO 10000 -> 10000"}},
    };
    for (const Case& c : cases) EXPECT_EQ(described(c.program), c.references) << c.what;
}

// The offsets lead to the target's text: digits or VAL, right behind the
// keyword and its spaces.
TEST(References, OffsetsPointAtTheTargetText) {
    std::vector<u8> program;
    addLine(program, 10, "\xF5" "1:\xEC  " + number("20", 20));
    addLine(program, 20, "\xF7\xB0\"10\"");
    const CrossReferences xref = collectReferences(program);
    ASSERT_EQ(xref.references.size(), 2u);
    const Reference& first = xref.references[0];
    EXPECT_EQ(first.offset, 6u);
    EXPECT_EQ(first.at, 4 + 6u);
    EXPECT_EQ(program[first.at], '2');
    const Reference& second = xref.references[1];
    EXPECT_EQ(second.offset, 1u);
    EXPECT_EQ(program[second.at], 0xB0);
}

TEST(References, ReferrersOfEachLineInProgramOrder) {
    const auto program = containers::zmakebasProgram(
        "referrers", "10 GO TO 30\n20 GO SUB 25: GO TO 30\n30 RUN 10\n40 GO TO k\n50 LIST 99\n");
    const CrossReferences xref = collectReferences(program);
    ASSERT_EQ(xref.lineNumbers, (std::vector<u16>{10, 20, 30, 40, 50}));
    const std::vector<std::vector<std::size_t>> expected = {{3}, {}, {0, 1, 2}, {}, {}};
    for (std::size_t line = 0; line < expected.size(); ++line) {
        const auto referrers = xref.referrers(line);
        EXPECT_EQ(std::vector<std::size_t>(referrers.begin(), referrers.end()), expected[line]) << line;
    }
    EXPECT_TRUE(xref.referrers(5).empty());
    EXPECT_TRUE(xref.references[1].missing);
    EXPECT_FALSE(xref.references[2].missing);
}

TEST(References, XrefText) {
    const auto program = containers::zmakebasProgram(
        "xref", "10 GO TO 30\n20 GO SUB 25: GO TO 30\n30 RUN 10: GO TO 25\n40 GO TO k\n50 LIST 99\n");
    EXPECT_EQ(xrefText(collectReferences(program)),
              "10: 30:1\n"
              "30: 10:1 20:2\n"
              "25? 20:1 30:2 -> lands on 30\n"
              "99? 50:1 -> ends the program\n"
              "? 40:1 GO TO\n");
    EXPECT_EQ(xrefText(collectReferences(std::vector<u8>{})), "");
}

// Every cut of a program, damaged last line included: references stay
// inside the bytes and land on lines that exist.
TEST(References, StayInsideEveryCutOffProgram) {
    const auto program = containers::zmakebasProgram(
        "cut", "10 GO TO 30: SAVE \"x\" LINE 20\n20 GO SUB VAL \"10\"\n30 RUN 9000: LIST 20\n");
    for (std::size_t size = 0; size <= program.size(); ++size) {
        const std::span<const u8> part(program.data(), size);
        const CrossReferences xref = collectReferences(part);
        for (const Reference& ref : xref.references) {
            EXPECT_LT(ref.at, size);
            EXPECT_TRUE(ref.landing == Reference::kPastEnd || ref.landing < xref.lineNumbers.size());
        }
    }
}

}  // namespace
