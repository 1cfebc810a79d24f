// A line's text tokenised as the Spectrum does when it is typed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basic/tokeniser.h"

namespace {

constexpr u8 N = 14;  // the number marker

struct Case {
    const char* text;
    std::vector<u8> body;  // without the final ENTER
};

const Case kCases[] = {
    // Keywords in either case, spaces between items dropped.
    {"PRINT a", {0xF5, 'a'}},
    {"print  a ; b", {0xF5, 'a', ';', 'b'}},
    {"GO TO 10", {0xEC, '1', '0', N, 0, 0, 10, 0, 0}},
    {"GOTO 10", {0xEC, '1', '0', N, 0, 0, 10, 0, 0}},
    {"OPEN#4", {0xD3, '4', N, 0, 0, 4, 0, 0}},
    {"IF a<=b THEN STOP", {0xFA, 'a', 0xC7, 'b', 0xCB, 0xE2}},
    {"PRINT a<>b;a>=b", {0xF5, 'a', 0xC9, 'b', ';', 'a', 0xC8, 'b'}},
    {"PRINT INKEY$;STR$ 1;VAL$ a$", {0xF5, 0xA6, ';', 0xC1, '1', N, 0, 0, 1, 0, 0, ';', 0xAE, 'a', '$'}},
    // A keyword is a whole run of letters: names holding one stay names.
    {"LET total=top", {0xF1, 't', 'o', 't', 'a', 'l', '=', 't', 'o', 'p'}},
    {"LET go=1", {0xF1, 'g', 'o', '=', '1', N, 0, 0, 1, 0, 0}},
    // Digits behind a name belong to it; elsewhere they are numbers.
    {"LET a1=2", {0xF1, 'a', '1', '=', '2', N, 0, 0, 2, 0, 0}},
    {"PRINT .5", {0xF5, '.', '5', N, 0x7F, 0x7F, 0xFF, 0xFF, 0xFF}},
    {"PRINT 1E3", {0xF5, '1', 'E', '3', N, 0, 0, 0xE8, 0x03, 0}},
    {"PRINT 2E", {0xF5, '2', N, 0, 0, 2, 0, 0, 'E'}},
    {"PRINT BIN 101", {0xF5, 0xC4, '1', '0', '1', N, 0, 0, 5, 0, 0}},
    {"PRINT BIN", {0xF5, 0xC4, N, 0, 0, 0, 0, 0}},
    // Strings and the comment are kept as written.
    {"PRINT \"go to 1  \"", {0xF5, '"', 'g', 'o', ' ', 't', 'o', ' ', '1', ' ', ' ', '"'}},
    {"REM  go to 1", {0xEA, ' ', 'g', 'o', ' ', 't', 'o', ' ', '1'}},
    // Escapes: numbered bytes, UDGs, blocks, signs.
    {"PRINT \"\\{16}\\{0x02}\\a\\u\\::\\ '\\*`\\\\\\@\"",
     {0xF5, '"', 16, 2, 144, 164, 143, 129, 127, 96, '\\', '@', '"'}},
    {"\\{49}\\{50}", {'1', '2'}},
    {"REM \\{14}x", {0xEA, 14, 'x'}},
    // DEF FN leaves room behind each parameter for FN's arguments.
    {"DEF FN f(x,y$)=x", {0xCE, 'f', '(', 'x', N, 0, 0, 0, 0, 0, ',', 'y', '$', N, 0, 0, 0, 0, 0, ')', '=', 'x'}},
};

TEST(TokeniseLine, TypesLinesAsTheSpectrumDoes) {
    for (const Case& c : kCases) {
        std::vector<u8> expected = c.body;
        expected.push_back(13);
        EXPECT_EQ(tokeniseLine(c.text).body, expected) << c.text;
    }
}

TEST(TokeniseLine, TellsWhereEachNumberStands) {
    EXPECT_EQ(tokeniseLine("GO TO 10+x*20").markers, (std::vector<std::size_t>{3, 14}));
}

TEST(TokeniseLine, UnchangedNumbersKeepTheirHiddenBytes) {
    // 0 shown, 24999 stored: a protected program's line, edited.
    const LineNumberForm kept[] = {{"0", {0, 0, 0xA7, 0x61, 0}}, {"5", {0, 0, 5, 0, 0}}};
    const TokenisedLine line = tokeniseLine("PRINT 7:RANDOMIZE USR 0", kept);
    const std::vector<u8> expected{0xF5, '7', N, 0, 0, 7, 0, 0, ':', 0xF9, 0xC0, '0', N, 0, 0, 0xA7, 0x61, 0, 13};
    EXPECT_EQ(line.body, expected);
}

TEST(NumberForms, AreTheDigitsAndBytesOfALine) {
    const std::vector<u8> body{0xEC, '0', N, 0, 0, 0xA7, 0x61, 0, 13};
    const auto forms = numberForms(body);
    ASSERT_EQ(forms.size(), 1u);
    EXPECT_EQ(forms[0].digits, "0");
    EXPECT_EQ(forms[0].bytes, (StoredBytes{0, 0, 0xA7, 0x61, 0}));
}

}  // namespace
