// The program pass: tokenised BASIC lines in, display lines and index entries
// out. Expected lines are written byte for byte, colour markers included;
// a marker directly followed by a hex digit is split off into its own
// literal ("\x01" "10").
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "decode_helpers.h"

using decode_helpers::columns;
using decode_helpers::DecoderTest;
using decode_helpers::kAllOff;
using decode_helpers::kAllOn;
using decode_helpers::flagsOf;
using decode_helpers::Switches;
using decode_helpers::readBytes;
using decode_helpers::readLines;
using decode_helpers::visible;

namespace {

struct LineCase {
    const char* name;
    std::vector<u8> program;
    Switches switches;
    std::vector<std::string> expected;
};

void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class DecodeLines : public DecoderTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(DecodeLines, GiveExactDisplayLines) {
    const LineCase& c = GetParam();
    const auto lines = decode(c.program, c.switches);
    ASSERT_EQ(lines.size(), c.expected.size());
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(lines[i], c.expected[i]) << "display line " << i << ": " << visible(lines[i]);
}

constexpr Switches kCommentsOnly{0, 0, 1};
constexpr Switches kCodesOnly{0, 1, 0};

// One BASIC line per program: the reference cases of the format.
const LineCase kReferenceLines[] = {
    {"GoToHiddenNumberOff", {0x00, 0x14, 0x0A, 0x00, 0xEC, 0x31, 0x30, 0x0E, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x0D},
     kAllOff, {"\x05   20 \x02GO TO \x01" "10"}},
    {"GoToHiddenNumberOn", {0x00, 0x14, 0x0A, 0x00, 0xEC, 0x31, 0x30, 0x0E, 0x00, 0x00, 0x0A, 0x00, 0x00, 0x0D},
     kAllOn, {"\x05   20 \x02GO TO \x01" "10\x04{10}\x03[13]"}},
    {"RemHidden", {0x00, 0x1E, 0x04, 0x00, 0xEA, 0x68, 0x69, 0x0D}, kAllOff, {"\x05   30 \x02REM \x05[skiped]"}},
    {"RemShown", {0x00, 0x1E, 0x04, 0x00, 0xEA, 0x68, 0x69, 0x0D}, kAllOn, {"\x05   30 \x02REM \x01hi\x03[13]"}},
    {"TrDosCommandOff",
     {0x00, 0x01, 0x11, 0x00, 0xF9, 0xC0, 0x31, 0x30, 0x30, 0x30, 0x0E, 0x00, 0x00, 0xE8, 0x03, 0x00, 0x3A, 0xEA, 0x3A,
      0xCF, 0x0D},
     kAllOff, {"\x05    1 \x02RANDOMIZE USR \x01" "1000:\x02REM \x01:\x02" "CAT"}},
    {"TrDosCommandOn",
     {0x00, 0x01, 0x11, 0x00, 0xF9, 0xC0, 0x31, 0x30, 0x30, 0x30, 0x0E, 0x00, 0x00, 0xE8, 0x03, 0x00, 0x3A, 0xEA, 0x3A,
      0xCF, 0x0D},
     kAllOn, {"\x05    1 \x02RANDOMIZE USR \x01" "1000\x04{1000}\x01:\x02REM \x01:\x02" "CAT\x03[13]"}},
    {"StatementKeywordTwiceOff", {0x00, 0x28, 0x03, 0x00, 0xF5, 0xF5, 0x0D}, kAllOff,
     {"\x05   40 \x02PRINT PRINT \x05[skiped]"}},
    {"StatementKeywordTwiceOn", {0x00, 0x28, 0x03, 0x00, 0xF5, 0xF5, 0x0D}, kAllOn,
     {"\x05   40 \x02PRINT PRINT \x03[13]"}},
    {"FloatingNumber",
     {0x00, 0x3C, 0x0D, 0x00, 0xF1, 0x61, 0x3D, 0x31, 0x2E, 0x35, 0x0E, 0x81, 0x40, 0x00, 0x00, 0x00, 0x0D}, kAllOn,
     {"\x05   60 \x02LET \x01" "a=1.5\x04{1.50}\x03[13]"}},
    {"ColourControlInComment", {0x00, 0x50, 0x05, 0x00, 0xEA, 0x10, 0x02, 0x41, 0x0D}, kAllOn,
     {"\x05   80 \x02REM \x06[INK 2]\x01" "A\x03[13]"}},
    {"ColourControlInCommentHidden", {0x00, 0x50, 0x05, 0x00, 0xEA, 0x10, 0x02, 0x41, 0x0D}, kCommentsOnly,
     {"\x05   80 \x02REM \x01" "A"}},
    {"NumberBehindFunction", {0x00, 0x5A, 0x09, 0x00, 0xF9, 0xC0, 0x0E, 0x00, 0x00, 0x03, 0x3D, 0x00, 0x0D}, kAllOff,
     {"\x05   90 \x02RANDOMIZE USR \x03[14][0][0][3]\x01=\x03[0]"}},
    {"AtControl", {0x00, 0x64, 0x06, 0x00, 0xF5, 0x16, 0x01, 0x02, 0x41, 0x0D}, kAllOn,
     {"\x05  100 \x02PRINT \x06[AT  1, 2]\x01" "A\x03[13]"}},
    {"NumberBehindBin",
     {0x00, 0x6E, 0x0B, 0x00, 0xF1, 0x61, 0x3D, 0xC4, 0x0E, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0D}, kAllOn,
     {"\x05  110 \x02LET \x01" "a=\x02" "BIN \x04{0}\x03[13]"}},
    {"NumberBeforeAnyKeyword", {0x00, 0x78, 0x08, 0x00, 0x31, 0x0E, 0x00, 0x00, 0x05, 0x00, 0x00, 0x0D}, kAllOff,
     {"\x05  120 \x01" "1\x03[14][0][0][5][0][0]"}},
    {"NegativeFloat", {0x00, 0x96, 0x09, 0x00, 0xF5, 0x31, 0x0E, 0x81, 0xC0, 0x00, 0x00, 0x00, 0x0D}, kAllOn,
     {"\x05  150 \x02PRINT \x01" "1\x04{-1.50}\x03[13]"}},
    {"HiddenValueDiffersFromDigits", {0x00, 0xA0, 0x09, 0x00, 0xF5, 0x31, 0x0E, 0x00, 0xFF, 0xFF, 0xFF, 0x00, 0x0D},
     kAllOn, {"\x05  160 \x02PRINT \x01" "1\x04{65535}\x03[13]"}},
};
INSTANTIATE_TEST_SUITE_P(Reference, DecodeLines, ::testing::ValuesIn(kReferenceLines),
                         [](const auto& info) { return std::string(info.param.name); });

// Further behaviour: statement check, strings and comments, TR-DOS starters,
// hidden parameters, damaged lengths, cut-off items at the program's end.
const LineCase kEdgeLines[] = {
    // Line number field.
    {"LineNumber9999", {0x27, 0x0F, 0x02, 0x00, 0xF5, 0x0D}, kAllOff, {"\x05 9999 \x02PRINT "}},
    {"LineNumber65535", {0xFF, 0xFF, 0x02, 0x00, 0xF5, 0x0D}, kAllOff, {"\x05" "65535 \x02PRINT "}},

    // Statement check.
    {"ThenStartsStatement", {0x00, 0x0A, 0x05, 0x00, 0xFA, 0x61, 0xCB, 0xF5, 0x0D}, kAllOff,
     {"\x05   10 \x02IF \x01" "a\x02 THEN PRINT "}},
    {"FunctionWhereStatementBegins", {0x00, 0x0A, 0x04, 0x00, 0xC0, 0x31, 0x0D, 0x0D}, kAllOff,
     {"\x05   10 \x02USR \x05[skiped]"}},
    {"FunctionWhereStatementBeginsShown", {0x00, 0x0A, 0x04, 0x00, 0xC0, 0xF5, 0x0E, 0x0D}, kCommentsOnly,
     {"\x05   10 \x02USR \x03[245][14]"}},
    {"ColourItemInBothPlaces", {0x00, 0x0A, 0x07, 0x00, 0xD9, 0x37, 0x3A, 0xF5, 0xDA, 0x30, 0x0D}, kAllOff,
     {"\x05   10 \x02INK \x01" "7:\x02PRINT PAPER \x01" "0"}},
    {"DataAfterLoadIsAComment", {0x00, 0x0A, 0x05, 0x00, 0xEF, 0x22, 0x22, 0xE4, 0x0D}, kAllOff,
     {"\x05   10 \x02LOAD \x01\"\"\x02" "DATA \x05[skiped]"}},
    {"ColonStartsNextStatement", {0x00, 0x0A, 0x04, 0x00, 0xF5, 0x3A, 0xF5, 0x0D}, kAllOff,
     {"\x05   10 \x02PRINT \x01:\x02PRINT "}},

    // Strings and comments.
    {"ColonInStringStartsNoStatement", {0x00, 0x0A, 0x06, 0x00, 0xF5, 0x22, 0x3A, 0x22, 0xF5, 0x0D}, kAllOff,
     {"\x05   10 \x02PRINT \x01\":\"\x02PRINT \x05[skiped]"}},
    {"ThenInStringStartsNoStatement", {0x00, 0x0A, 0x06, 0x00, 0xF5, 0x22, 0xCB, 0x22, 0xF5, 0x0D}, kAllOff,
     {"\x05   10 \x02PRINT \x01\"\x02 THEN \x01\"\x02PRINT \x05[skiped]"}},
    {"KeywordInStringDetectsNoKeyword",
     {0x00, 0x0A, 0x0B, 0x00, 0x22, 0xF5, 0x22, 0x31, 0x0E, 0x00, 0x00, 0x01, 0x00, 0x00, 0x0D}, kAllOff,
     {"\x05   10 \x01\"\x02PRINT \x01\"1\x03[14][0][0][1][0][0]"}},
    {"NumberMarkerInString",
     {0x00, 0x0A, 0x0B, 0x00, 0xF5, 0x22, 0x31, 0x0E, 0x00, 0x00, 0x01, 0x00, 0x00, 0x22, 0x0D}, kAllOn,
     {"\x05   10 \x02PRINT \x01\"1\x03[14][0][0][1][0][0]\x01\"\x03[13]"}},
    {"KeywordsInCommentShownByCode", {0x00, 0x0A, 0x05, 0x00, 0xEA, 0x61, 0x3A, 0xF5, 0x0D}, kAllOn,
     {"\x05   10 \x02REM \x01" "a:\x03[245][13]"}},
    {"QuoteInCommentChangesNothing", {0x00, 0x0A, 0x04, 0x00, 0xEA, 0x22, 0xF5, 0x0D}, kCommentsOnly,
     {"\x05   10 \x02REM \x01\"\x03[245]"}},
    {"RemWithOnlyEnterHidden", {0x00, 0x0A, 0x02, 0x00, 0xEA, 0x0D}, kAllOff, {"\x05   10 \x02REM \x05[skiped]"}},
    {"RemAsLastBodyByte", {0x00, 0x0A, 0x02, 0x00, 0x31, 0xEA, 0x00, 0x14, 0x02, 0x00, 0xF5, 0x0D}, kAllOff,
     {"\x05   10 \x01" "1\x02REM ", "\x05   20 \x02PRINT "}},

    // TR-DOS starters behind "REM :".
    {"RemColonStar", {0x00, 0x0A, 0x04, 0x00, 0xEA, 0x3A, 0x2A, 0x0D}, kAllOff, {"\x05   10 \x02REM \x01:*"}},
    {"RemColonLoad", {0x00, 0x0A, 0x06, 0x00, 0xEA, 0x3A, 0xEF, 0x22, 0x22, 0x0D}, kAllOff,
     {"\x05   10 \x02REM \x01:\x02LOAD \x01\"\""}},
    {"RemColonSpaceLoadIsAComment", {0x00, 0x0A, 0x05, 0x00, 0xEA, 0x3A, 0x20, 0xEF, 0x0D}, kAllOff,
     {"\x05   10 \x02REM \x05[skiped]"}},
    {"RemColonGoSubIsAComment", {0x00, 0x0A, 0x04, 0x00, 0xEA, 0x3A, 0xED, 0x0D}, kAllOff,
     {"\x05   10 \x02REM \x05[skiped]"}},
    {"RemLookAheadPastProgramEnd", {0x00, 0x0A, 0x02, 0x00, 0xEA, 0x3A}, kAllOff, {"\x05   10 \x02REM \x05[skiped]"}},

    // Control codes and other bytes.
    {"ParametersConsumedWhileHidden",
     {0x00, 0x0A, 0x0A, 0x00, 0xF5, 0x10, 0x0D, 0x16, 0x22, 0x3A, 0x22, 0x78, 0x22, 0x0D}, kAllOff,
     {"\x05   10 \x02PRINT \x01\"x\""}},
    {"NumberMarkerAsParameter",
     {0x00, 0x0A, 0x0B, 0x00, 0xF5, 0x11, 0x0E, 0x31, 0x0E, 0x00, 0x00, 0x01, 0x00, 0x00, 0x0D}, kAllOff,
     {"\x05   10 \x02PRINT \x01" "1"}},
    {"NumberMarkerAsParameterShown",
     {0x00, 0x0A, 0x0B, 0x00, 0xF5, 0x11, 0x0E, 0x31, 0x0E, 0x00, 0x00, 0x01, 0x00, 0x00, 0x0D}, kAllOn,
     {"\x05   10 \x02PRINT \x06[PAPER 14]\x01" "1\x04{1}\x03[13]"}},
    {"CommaBackspaceTab", {0x00, 0x0A, 0x07, 0x00, 0xF5, 0x06, 0x08, 0x17, 0x05, 0x00, 0x0D}, kCodesOnly,
     {"\x05   10 \x02PRINT \x06[,][BS][TAB  5, 0]\x03[13]"}},
    {"CommaBackspaceTabHidden", {0x00, 0x0A, 0x07, 0x00, 0xF5, 0x06, 0x08, 0x17, 0x05, 0x00, 0x0D}, kAllOff,
     {"\x05   10 \x02PRINT "}},
    {"EnterInsideBody", {0x00, 0x0A, 0x04, 0x00, 0xF5, 0x0D, 0x31, 0x0D}, kAllOff,
     {"\x05   10 \x02PRINT \x03[13]\x01" "1"}},
    {"OtherBytesShownByCode", {0x00, 0x0A, 0x07, 0x00, 0xF5, 0x80, 0xA4, 0x1F, 0x07, 0x0F, 0x0D}, kAllOff,
     {"\x05   10 \x02PRINT \x03[128][164][31][7][15]"}},

    // Numbers.
    {"LargestFloatShownWhole", {0x00, 0x0A, 0x08, 0x00, 0xF5, 0x31, 0x0E, 0xFF, 0x7F, 0xFF, 0xFF, 0xFF}, kAllOn,
     {"\x05   10 \x02PRINT \x01" "1\x04{170141183420855150474555134919112130560.00}"}},
    {"MostNegativeFloatShownWhole",
     {0x00, 0x0A, 0x08, 0x00, 0xF5, 0x31, 0x0E, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, kAllOn,
     {"\x05   10 \x02PRINT \x01" "1\x04{-170141183420855150474555134919112130560.00}"}},
    {"TinyFloat", {0x00, 0x0A, 0x08, 0x00, 0xF5, 0x31, 0x0E, 0x01, 0x80, 0x00, 0x00, 0x01}, kAllOn,
     {"\x05   10 \x02PRINT \x01" "1\x04{-0.00}"}},
    {"HalfAsZmakebasWritesIt", {0x00, 0x0A, 0x08, 0x00, 0xF5, 0x31, 0x0E, 0x80, 0x00, 0x00, 0x00, 0x00}, kAllOn,
     {"\x05   10 \x02PRINT \x01" "1\x04{0.50}"}},
    {"IntegerFormIgnoresSignByte", {0x00, 0x0A, 0x08, 0x00, 0xF5, 0x31, 0x0E, 0x00, 0xFF, 0x34, 0x12, 0x00}, kAllOn,
     {"\x05   10 \x02PRINT \x01" "1\x04{4660}"}},

    // Damaged lengths: the rest of the program becomes the body.
    {"LengthZero", {0x00, 0x0A, 0x00, 0x00, 0xF5, 0x0D, 0x00, 0x14, 0x02, 0x00, 0xF5, 0x0D}, kAllOff,
     {"\x05   10 \x02PRINT \x03[13][0][0]\x02PRINT \x05[skiped]"}},
    {"LengthOne", {0x00, 0x0A, 0x01, 0x00, 0xF5, 0x0D, 0x00, 0x14, 0x02, 0x00, 0xF5, 0x0D}, kAllOn,
     {"\x05   10 \x02PRINT \x03[13][0]\x06[INVERSE 2]\x03[0]\x02PRINT \x03[13]"}},
    {"LengthPastEnd", {0x00, 0x0A, 0xFF, 0x00, 0xF5, 0x0D}, kAllOn, {"\x05   10 \x02PRINT \x03[13]"}},
    {"ItemRunsPastDeclaredEnd", {0x00, 0x0A, 0x02, 0x00, 0xF5, 0x10, 0x07, 0x00, 0x14, 0x02, 0x00, 0xF5, 0x0D},
     kCodesOnly, {"\x05   10 \x02PRINT \x06[INK 7]", "\x05   20 \x02PRINT \x03[13]"}},
    {"HeaderOnly", {0x00, 0x0A, 0x00, 0x00}, kAllOn, {"\x05   10 "}},
    {"TrailingBytesTooFewForAHeader", {0x00, 0x0A, 0x02, 0x00, 0xF5, 0x0D, 0x00, 0x14, 0x02}, kAllOff,
     {"\x05   10 \x02PRINT "}},

    // Items cut off by the end of the program: first byte by code, the rest
    // as items of their own, whatever the switches.
    {"NumberCutOff", {0x00, 0x0A, 0x06, 0x00, 0xF5, 0x31, 0x0E, 0x00, 0x00, 0x05}, kAllOff,
     {"\x05   10 \x02PRINT \x01" "1\x03[14][0][0][5]"}},
    {"NumberCutOffShown", {0x00, 0x0A, 0x07, 0x00, 0xF5, 0x31, 0x0E, 0x81, 0x40, 0x00, 0x00}, kAllOn,
     {"\x05   10 \x02PRINT \x01" "1\x03[14][129]\x01@\x03[0][0]"}},
    {"ColourControlCutOff", {0x00, 0x0A, 0x02, 0x00, 0xF5, 0x10}, kAllOff, {"\x05   10 \x02PRINT \x03[16]"}},
    {"PositionControlCutOff", {0x00, 0x0A, 0x03, 0x00, 0xF5, 0x16, 0x05}, kAllOff,
     {"\x05   10 \x02PRINT \x03[22][5]"}},
    {"CutOffInShownComment", {0x00, 0x0A, 0x03, 0x00, 0xEA, 0x61, 0x13}, kCommentsOnly,
     {"\x05   10 \x02REM \x01" "a\x03[19]"}},
};
INSTANTIATE_TEST_SUITE_P(Edges, DecodeLines, ::testing::ValuesIn(kEdgeLines),
                         [](const auto& info) { return std::string(info.param.name); });

// A line of "PRINT" and a string of `n` x's.
std::vector<u8> printString(u8 lineNum, std::size_t n) {
    std::vector<u8> body{0xF5, '"'};
    body.insert(body.end(), n, 'x');
    body.push_back('"');
    body.push_back(0x0D);
    std::vector<u8> line{0, lineNum, static_cast<u8>(body.size() & 0xFF), static_cast<u8>(body.size() >> 8)};
    line.insert(line.end(), body.begin(), body.end());
    return line;
}

using DecodePass = DecoderTest;

TEST_F(DecodePass, EmptyProgramGivesEmptyListing) {
    EXPECT_TRUE(decode({}, kAllOn).empty());
    EXPECT_TRUE(decoded.lines().empty());
    EXPECT_EQ(listing.lineList.size(), 0u);
    EXPECT_EQ(listing.lineList2.size(), 0u);
}

TEST_F(DecodePass, ReplacesEverythingOfThePreviousPass) {
    auto program = printString(10, 100);
    const auto second = printString(20, 1);
    program.insert(program.end(), second.begin(), second.end());
    decode(program, kAllOn);
    const auto lines = decode(second, kAllOn);
    EXPECT_EQ(lines.size(), 1u);
    EXPECT_EQ(decoded.lines().size(), 1u);
    EXPECT_EQ(listing.lineList.size(), 1u);
    EXPECT_EQ(listing.lineList2.size(), 1u);
}

TEST_F(DecodePass, LongLineWrapsWithIndexEntriesForItsFirstLineOnly) {
    auto program = printString(10, 100);
    const auto next = printString(20, 1);
    program.insert(program.end(), next.begin(), next.end());
    const auto lines = decode(program, kAllOff);

    // 12 columns of number and keyword, the quote, then x's up to column 79.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "\x05   10 \x02PRINT \x01\"" + std::string(66, 'x'));
    EXPECT_EQ(lines[1], "\x01      " + std::string(34, 'x') + "\"");
    EXPECT_EQ(lines[2], "\x05   20 \x02PRINT \x01\"x\"");

    EXPECT_EQ(listing.lineList.size(), 2u);
    EXPECT_EQ(listing.lineList[10], 0u);
    EXPECT_EQ(listing.lineList[20], 2u);
    EXPECT_EQ(listing.lineList2.size(), 2u);
    EXPECT_EQ(listing.lineList2(1), 10u);  // the continuation belongs to line 10
    EXPECT_EQ(listing.lineList2(2), 20u);
}

TEST_F(DecodePass, WideConsoleHoldsLinesOfManyColourChanges) {
    // "PRINT" then 600 pieces alternating between a character and the
    // keyword "PI": a marker for every piece, far more bytes than columns.
    constexpr int kCols = 300;
    std::vector<u8> body{0xF5};
    std::string text = "   10 PRINT ";
    for (int i = 0; i < 300; ++i) {
        body.push_back('a');
        body.push_back(0xA7);
        text += "aPI";
    }
    body.push_back(0x0D);
    std::vector<u8> program{0, 10, static_cast<u8>(body.size() & 0xFF), static_cast<u8>(body.size() >> 8)};
    program.insert(program.end(), body.begin(), body.end());

    const auto lines = decode(program, kAllOff, kCols);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_GT(lines[0].size(), 255u);
    std::string joined;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int cols = columns(lines[i]);
        EXPECT_LE(cols, kCols - 1) << "display line " << i;
        // Pieces are at most two columns wide: nothing wraps earlier than it must.
        if (i + 1 < lines.size()) {
            EXPECT_GE(cols, kCols - 2) << "display line " << i;
        }
        std::string plain;
        for (const char c : lines[i])
            if (c < 1 || c > 8) plain += c;
        if (i > 0) {
            EXPECT_EQ(plain.substr(0, 6), "      ");
            plain.erase(0, 6);
        }
        joined += plain;
    }
    EXPECT_EQ(joined, text);
}

TEST_F(DecodePass, DuplicateLineNumbersBothGetIndexEntries) {
    auto program = printString(10, 1);
    const auto again = printString(10, 2);
    program.insert(program.end(), again.begin(), again.end());
    decode(program, kAllOff);
    EXPECT_EQ(listing.lineList.size(), 2u);
    EXPECT_EQ(listing.lineList[10], 1u);  // the later of the two
    EXPECT_EQ(listing.lineList2(0), 10u);
    EXPECT_EQ(listing.lineList2(1), 10u);
}

TEST_F(DecodePass, ReadsOnlyTheBytesItIsGiven) {
    // Bytes behind the program's end are not part of it.
    auto program = printString(10, 1);
    const std::size_t size = program.size();
    const auto extra = printString(20, 1);
    program.insert(program.end(), extra.begin(), extra.end());
    decodeBasic(std::span<const u8>(program.data(), size), spectrum48(), flagsOf(kAllOff), decoded);
    layOut(decoded, 80, listing);
    EXPECT_EQ(listing.list.size(), 1u);
}

// The realistic program of tests/fixtures/listing.bas, made by zmakebas.

struct ListingCase {
    const char* name;
    Switches switches;
    const char* expectedFile;
};

void PrintTo(const ListingCase& c, std::ostream* os) { *os << c.name; }

class DecodeListing : public DecoderTest, public ::testing::WithParamInterface<ListingCase> {};

TEST_P(DecodeListing, MatchesExpectedListing) {
    const std::string dir = KELMOT_SOURCE_DIR "/tests/fixtures/";
    const auto program = readBytes(dir + "listing.bin");
    ASSERT_FALSE(program.empty());
    const auto expected = readLines(dir + GetParam().expectedFile);
    ASSERT_FALSE(expected.empty());

    const auto lines = decode(program, GetParam().switches);
    std::vector<std::string> shown;
    for (const auto& line : lines) shown.push_back(visible(line));
    EXPECT_EQ(shown, expected);
}

INSTANTIATE_TEST_SUITE_P(Fixture, DecodeListing,
                         ::testing::Values(ListingCase{"AllOff", kAllOff, "listing.off.expected"},
                                           ListingCase{"AllOn", kAllOn, "listing.on.expected"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
