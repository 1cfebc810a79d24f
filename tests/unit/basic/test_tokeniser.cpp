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

// NextBASIC in the Next's text form, as bas2txt spaces it.
const Case kNextCases[] = {
    // Its keywords by name: a whole run of letters, the longest name.
    {"PROC main(): STOP", {0x93, 'm', 'a', 'i', 'n', '(', ')', ':', 0xE2}},
    {"DEFPROC f(): REMOUNT : ENDPROC", {0x91, 'f', '(', ')', ':', 0x99, ':', 0x92}},
    {"LET x=DPEEK 23635 MOD 4", {0xF1, 'x', '=', 0x8A, '2', '3', '6', '3', '5', N, 0, 0, 0x53, 0x5C, 0, 0x8B, '4', N, 0, 0, 4, 0, 0}},
    {"LET bank=1", {0xF1, 0x9A, '=', '1', N, 0, 0, 1, 0, 0}},
    {"LET banks=1", {0xF1, 'b', 'a', 'n', 'k', 's', '=', '1', N, 0, 0, 1, 0, 0}},
    {"IF a THEN STOP : ELSE IF b THEN CLS : ENDIF", {0xFA, 'a', 0xCB, 0xE2, ':', 0x98, 0xFA, 'b', 0xCB, 0xFB, ':', 0x84}},
    // The spaces around keywords and '<', '>' separate; the line's own stay,
    // and a hidden number stands behind those after its digits.
    {"LET a = 1", {0xF1, 'a', ' ', '=', ' ', '1', N, 0, 0, 1, 0, 0}},
    {"PAPER 0 : BORDER 0", {0xDA, '0', ' ', N, 0, 0, 0, 0, 0, ':', 0xE7, '0', N, 0, 0, 0, 0, 0}},
    {"FOR i=1 TO 5", {0xEB, 'i', '=', '1', N, 0, 0, 1, 0, 0, 0xCC, '5', N, 0, 0, 5, 0, 0}},
    {"IF a < 2 THEN STOP", {0xFA, 'a', '<', '2', N, 0, 0, 2, 0, 0, 0xCB, 0xE2}},
    {"PRINT a; CHR$ 65;: PRINT", {0xF5, 'a', ';', 0xC2, '6', '5', N, 0, 0, 65, 0, 0, ';', ':', 0xF5}},
    {" IF a THEN STOP", {' ', 0xFA, 'a', 0xCB, 0xE2}},
    {"hw=0: hx=1", {'h', 'w', '=', '0', N, 0, 0, 0, 0, 0, ':', ' ', 'h', 'x', '=', '1', N, 0, 0, 1, 0, 0}},
    // '%' integer expressions: no hidden numbers, up to a separator, or
    // the '=' of the variable assigned.
    {"LET %i=%i+1", {0xF1, '%', 'i', '=', '%', 'i', '+', '1'}},
    {"LET %i=1", {0xF1, '%', 'i', '=', '1', N, 0, 0, 1, 0, 0}},
    {"IF %i=10 THEN %i=2", {0xFA, '%', 'i', '=', '1', '0', 0xCB, '%', 'i', '=', '2', N, 0, 0, 2, 0, 0}},
    {"FOR %i=%x+1 TO 6", {0xEB, '%', 'i', '=', '%', 'x', '+', '1', 0xCC, '6', N, 0, 0, 6, 0, 0}},
    {"PRINT %1+2;3", {0xF5, '%', '1', '+', '2', ';', '3', N, 0, 0, 3, 0, 0}},
    {"LET k=% SPRITE OVER (65,0 TO 35,7)", {0xF1, 'k', '=', '%', 0x9E, 0xDE, '(', '6', '5', ',', '0', 0xCC, '3', '5', ',', '7', ')'}},
    {"LET %b=%(a << 2)+1,2", {0xF1, '%', 'b', '=', '%', '(', 'a', 0x8C, '2', ')', '+', '1', ',', '2', N, 0, 0, 2, 0, 0}},
    {"LET a=%k&$df: LET a=$df+@101", {0xF1, 'a', '=', '%', 'k', '&', '$', 'd', 'f', ':', 0xF1, 'a', '=', '$', 'd', 'f', N, 0, 0, 0xDF, 0, 0, '+', '@', '1', '0', '1', N, 0, 0, 5, 0, 0}},
    {"LET a$=h$", {0xF1, 'a', '$', '=', 'h', '$'}},
    // A ';' where a statement starts is a comment, as written.
    {"; a comment 1", {';', ' ', 'a', ' ', 'c', 'o', 'm', 'm', 'e', 'n', 't', ' ', '1'}},
    {"STOP : ; PRINT 1", {0xE2, ':', ';', ' ', 'P', 'R', 'I', 'N', 'T', ' ', '1'}},
    {"; \\{245}\\A", {';', 0xF5, 0x90}},
    // A dot command: text up to ':' outside quotes.
    {".ls -l 1", {'.', 'l', 's', ' ', '-', 'l', ' ', '1'}},
    {"PRINT .5: .cd \"a:b\" games: PRINT 2",
     {0xF5, '.', '5', N, 0x7F, 0x7F, 0xFF, 0xFF, 0xFF, ':', ' ', '.', 'c', 'd', ' ', '"', 'a', ':', 'b', '"', ' ', 'g', 'a', 'm', 'e', 's', ':', 0xF5, '2', N, 0, 0, 2, 0, 0}},
    {"IF a THEN .pisend -q", {0xFA, 'a', 0xCB, '.', 'p', 'i', 's', 'e', 'n', 'd', ' ', '-', 'q'}},
    // The Next's escapes and characters; other backslashes are themselves.
    {"PRINT \"\\A\u259D\u00A3\u00A9\\b\\\\\\{16}\"", {0xF5, '"', 0x90, 0x81, 0x60, 0x7F, '\\', 'b', '\\', '\\', 16, '"'}},
    {"REM  x\\{5}", {0xEA, ' ', 'x', 5}},
    {"LET a=BIN 101", {0xF1, 'a', '=', 0xC4, '1', '0', '1', N, 0, 0, 5, 0, 0}},
    {"DEF FN f(x)=x", {0xCE, 'f', '(', 'x', N, 0, 0, 0, 0, 0, ')', '=', 'x'}},
};

TEST(TokeniseLine, TypesNextBasicAsItsTextFormHasIt) {
    for (const Case& c : kNextCases) {
        std::vector<u8> expected = c.body;
        expected.push_back(13);
        EXPECT_EQ(tokeniseLine(c.text, {}, nextBasic()).body, expected) << c.text;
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
