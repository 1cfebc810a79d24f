// The ZX81's vocabulary and the program pass in its dialect: every character of its set,
// the inverse video half under its own marker, keywords and the three
// function characters, numbers behind 0x7E, strings and the quote image,
// REM lines holding machine code, and lines cut short.
#include <gtest/gtest.h>

#include <string>

#include "basic/listing.h"
#include "basic/variables.h"
#include "basic/spectrum_chars.h"
#include "basic/zx81_chars.h"
#include "basic/decoder.h"
#include "basic/dialect.h"
#include "config/palette.h"
#include "zx81_bytes.h"

using namespace zx81_bytes;

namespace {

TEST(Zx81Characters, TheSetAsTheListingShowsIt) {
    std::string shown;
    for (u8 c = 0; c <= 0x3F; ++c) {
        const zx81::Character ch = zx81::character(c);
        ASSERT_NE(ch.display, 0) << int{c};
        EXPECT_FALSE(ch.inverse);
        shown += static_cast<char>(ch.display);
    }
    const std::string expected = std::string(" ") + "\x12\x11\xDF\x16\xDD\x17\x18" + "\xB1" +
                                 static_cast<char>(kLowerHalfShade) + static_cast<char>(kUpperHalfShade) +
                                 "\"\x9C$:?()><=+-*/;,.0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    EXPECT_EQ(shown, expected);
}

TEST(Zx81Characters, InverseVideoIsMarkedExceptForTheGraphicsItMakes) {
    // 0x80-0x87 are the quadrant graphics' complements: no inverse needed.
    EXPECT_EQ(zx81::character(0x80).display, 0xDB);
    EXPECT_EQ(zx81::character(0x83).display, 0xDC);
    EXPECT_EQ(zx81::character(0x85).display, 0xDE);
    for (u8 c = 0x80; c < 0x88; ++c) EXPECT_FALSE(zx81::character(c).inverse) << int{c};
    for (u8 c = 0x88; c <= 0xBF; ++c) {
        const zx81::Character ch = zx81::character(c);
        EXPECT_TRUE(ch.inverse) << int{c};
        EXPECT_EQ(ch.display, zx81::character(c & 0x3F).display) << int{c};
    }
    for (const u8 none : {0x40, 0x43, 0x75, 0x76, 0x7E, 0x7F, 0xC0, 0xFF})
        EXPECT_EQ(zx81::character(none).display, 0) << int{none};
}

TEST(Zx81Characters, KeywordsAndFunctionCharacters) {
    struct Case {
        u8 code;
        const char* name;
    };
    for (const Case c : {Case{0x40, "RND"}, {0x41, "INKEY$"}, {0x42, "PI"}, {0xC1, "AT "}, {0xC4, "CODE "},
                         {0xD4, "USR "}, {0xD8, "**"}, {0xDE, " THEN "}, {0xE1, "LPRINT "}, {0xEA, "REM "},
                         {0xEC, "GOTO "}, {0xF5, "PRINT "}, {0xF9, "RAND "}, {0xFF, "COPY"}})
        EXPECT_STREQ(zx81::keywordName(c.code), c.name) << int{c.code};
    for (const u8 none : {0x00, 0x3F, 0x43, 0x76, 0x7E, 0xC0, 0xC3}) EXPECT_EQ(zx81::keywordName(none), nullptr);
}

class Zx81Pass : public ::testing::Test {
protected:
    std::vector<std::string> decode(const std::vector<u8>& program, DisplayFlags flags = {.comments = true}) {
        decodeBasic(program, zx81Basic(), flags, decoded);
        layOut(decoded, 80, listing);
        std::vector<std::string> lines;
        for (unsigned i = 0; i < listing.list.size(); ++i)
            lines.emplace_back(reinterpret_cast<const char*>(listing.list[i]));
        return lines;
    }

    DecodedProgram decoded;
    Listing listing;
};

const std::string kText(1, static_cast<char>(markerOf(Role::Text)));
const std::string kKeyword(1, static_cast<char>(markerOf(Role::Keyword)));
const std::string kLine(1, static_cast<char>(markerOf(Role::LineNumber)));
const std::string kCode(1, static_cast<char>(markerOf(Role::Code)));
const std::string kNumber(1, static_cast<char>(markerOf(Role::Number)));
const std::string kInverse(1, static_cast<char>(kInverseMarker));

TEST_F(Zx81Pass, StatementsStringsAndInverseVideo) {
    // 10 PRINT "HI [GAME] OVER";A  (GAME in inverse video)
    std::vector<u8> game = chars("GAME");
    for (u8& c : game) c |= 0x80;
    const auto lines = decode(line(10, cat({{0xF5}, chars("\"HI "), game, chars(" OVER\""), {0x19}, chars("A")})));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], kLine + "   10 " + kKeyword + "PRINT " + kText + "\"HI " + kInverse + "GAME" + kText + " OVER\";A");
}

TEST_F(Zx81Pass, NumbersShowTheirStoredValueWhenAsked) {
    // 20 GOTO 100, and 30 LET A=PI*2 with a lying 2
    const std::vector<u8> program =
        cat({line(20, cat({{0xEC}, chars("100"), number(100)})), line(30, cat({{0xF1}, chars("A="), {0x42, 0x17},
                                                                                 chars("2"), number(3)}))});
    EXPECT_EQ(decode(program)[0], kLine + "   20 " + kKeyword + "GOTO " + kText + "100");
    const auto shown = decode(program, {.numbers = true, .comments = true});
    EXPECT_EQ(shown[0], kLine + "   20 " + kKeyword + "GOTO " + kText + "100" + kNumber + "{100.00}");
    EXPECT_EQ(shown[1], kLine + "   30 " + kKeyword + "LET " + kText + "A=" + kKeyword + "PI" + kText + "*2" + kNumber + "{3.00}");
}

TEST_F(Zx81Pass, NewlineAndTheQuoteImage) {
    // 40 PRINT "SAY ""HI"""
    const std::vector<u8> program = line(40, cat({{0xF5}, chars("\"SAY "), {0xC0}, chars("HI"), {0xC0}, chars("\"")}));
    const std::string shown =
        kLine + "   40 " + kKeyword + "PRINT " + kText + "\"SAY " + kKeyword + "\"\"" + kText + "HI" + kKeyword + "\"\"" + kText + "\"";
    EXPECT_EQ(decode(program)[0], shown);
    EXPECT_EQ(decode(program, {.codes = true, .comments = true})[0], shown + kCode + "[118]");
}

TEST_F(Zx81Pass, RemLinesHoldCodeShownByCodeAndCanBeSkipped) {
    // 1 REM with LD BC,0 (01 00 00), a number marker, a NEWLINE and RET (C9)
    const std::vector<u8> program = line(1, {0xEA, 0x01, 0x00, 0x00, 0x7E, 0x76, 0xC9});
    EXPECT_EQ(decode(program)[0], kLine + "    1 " + kKeyword + "REM " + kText + "\x12  " + kCode + "[126][118]" +
                                      kKeyword + "TAN ");
    EXPECT_EQ(decode(program, {})[0], kLine + "    1 " + kKeyword + "REM " + kLine + "[skiped]");
}

TEST_F(Zx81Pass, CutLinesEndAtTheProgramsEnd) {
    std::vector<u8> program = line(5, cat({{0xF5}, chars("1"), number(1)}));
    program[2] = 0xFF;  // length past the end
    EXPECT_EQ(decode(program, {.numbers = true, .comments = true})[0],
              kLine + "    5 " + kKeyword + "PRINT " + kText + "1" + kNumber + "{1.00}");
    program.resize(8);  // inside the number: the marker by code, the rest as characters
    EXPECT_EQ(decode(program, {.numbers = true, .comments = true})[0],
              kLine + "    5 " + kKeyword + "PRINT " + kText + "1" + kCode + "[126]" + kText + "\x19");
    EXPECT_EQ(decode({0, 5, 1}).size(), 0u);
}

}  // namespace

namespace {

TEST(Zx81Variables, ReadInTheZx81sCharactersAndLayout) {
    const std::vector<u8> one = {0x81, 0, 0, 0, 0}, ten = {0x84, 0x20, 0, 0, 0};
    const std::vector<u8> area = cat({{0x66}, one,                                        // A = 1
                                      {0x47, 3, 0}, chars("ABC"),                         // B$ = "ABC"
                                      {0xE7}, one, ten, one, {20, 0},                     // FOR B = 1 TO 10
                                      {0x87, 13, 0, 1, 2, 0}, one, one,                   // B(2)
                                      {0xA6, 0x27, 0xA8}, ten,                            // ABC = 10
                                      {0x48, 2, 0, 0x0C, 0xA6},                           // C$: pound, inverse A
                                      {0x80}});
    EXPECT_EQ(describeVariables(area, false, kZx81Variables),
              (std::vector<std::string>{"A = 1", "B$ = \"ABC\"", "B = 1 TO 10 STEP 1, loops to line 20", "B(2) = 1, 1",
                                        "ABC = 10", "C$ = \"[12][166]\""}));
    // The Spectrum's FOR variable is one byte longer: read as a ZX81's,
    // its statement byte starts the next item.
    EXPECT_EQ(describeVariables(cat({{0xE7}, one, ten, one, {20, 0, 1}}), true, kZx81Variables).back(),
              "[damaged variables area at byte 18: byte 1 starts no kind of variable]");
}

}  // namespace
