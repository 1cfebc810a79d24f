// Keyword table, byte classes and TR-DOS command starters.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "basic/tokens.h"

namespace {

struct ClassCase {
    u8 byte;
    int type;
};

class TokenByteClass : public ::testing::TestWithParam<ClassCase> {};

TEST_P(TokenByteClass, IsTheClassOfItsRange) { EXPECT_EQ(getType(GetParam().byte), GetParam().type); }

INSTANTIATE_TEST_SUITE_P(Borders, TokenByteClass,
                         ::testing::Values(ClassCase{0, 1}, ClassCase{5, 1}, ClassCase{6, 3}, ClassCase{7, 1},
                                           ClassCase{8, 3}, ClassCase{9, 1}, ClassCase{13, 1}, ClassCase{14, 6},
                                           ClassCase{15, 1}, ClassCase{16, 4}, ClassCase{21, 4}, ClassCase{22, 5},
                                           ClassCase{23, 5}, ClassCase{24, 1}, ClassCase{31, 1}, ClassCase{32, 0},
                                           ClassCase{127, 0}, ClassCase{128, 1}, ClassCase{164, 1},
                                           ClassCase{165, 2}, ClassCase{255, 2}));

TEST(TokenTrDos, ExactlyTheTwentyOneStarters) {
    const std::set<int> starters{42, 52, 56, 190, 207, 208, 209, 210, 211, 212, 213,
                                 214, 230, 236, 239, 240, 244, 247, 248, 254, 255};
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(isTRDOSCommand(static_cast<u8>(b)), starters.count(b) ? 1 : 0) << "byte " << b;
}

TEST(TokenTable, TypesFollowTheCodeRanges) {
    for (int code = 165; code <= 255; ++code) {
        const int expected = code <= 205 ? 0 : (code >= 217 && code <= 222) ? 2 : 1;
        EXPECT_EQ(tokenTable[code - 165].type, expected) << "code " << code;
        const std::size_t length = std::strlen(tokenTable[code - 165].name);
        EXPECT_GE(length, 2u) << "code " << code;
        EXPECT_LE(length, 10u) << "code " << code;
    }
}

struct TextCase {
    int code;
    const char* text;
};

class TokenText : public ::testing::TestWithParam<TextCase> {};

TEST_P(TokenText, IsExactWithItsSpaces) { EXPECT_STREQ(tokenTable[GetParam().code - 165].name, GetParam().text); }

// The first and last of each stretch of the table, and every text whose
// spacing differs from the plain "WORD ".
INSTANTIATE_TEST_SUITE_P(
    Spacing, TokenText,
    ::testing::Values(TextCase{165, "RND "}, TextCase{166, "INKEY$"}, TextCase{167, "PI"}, TextCase{170, "SCREEN$"},
                      TextCase{172, "AT "}, TextCase{173, "TAB"}, TextCase{174, "VAL$ "}, TextCase{175, " CODE "},
                      TextCase{196, "BIN "}, TextCase{197, " OR "}, TextCase{198, " AND "}, TextCase{199, "<="},
                      TextCase{200, ">="}, TextCase{201, "<>"}, TextCase{202, "LINE "}, TextCase{203, " THEN "},
                      TextCase{204, " TO "}, TextCase{205, " STEP "}, TextCase{206, "DEF FN "}, TextCase{207, "CAT"},
                      TextCase{211, "OPEN# "}, TextCase{212, "CLOSE# "}, TextCase{216, "CIRCLE "},
                      TextCase{217, "INK "}, TextCase{222, "OVER "}, TextCase{223, "OUT "}, TextCase{226, "STOP"},
                      TextCase{228, "DATA "}, TextCase{230, "NEW"}, TextCase{232, "CONTINUE"},
                      TextCase{234, "REM "}, TextCase{236, "GO TO "}, TextCase{237, "GO SUB "},
                      TextCase{249, "RANDOMIZE "}, TextCase{251, "CLS"}, TextCase{254, "RETURN"},
                      TextCase{255, "COPY "}));

TEST(TokenControlNames, ByCode) {
    EXPECT_STREQ(CtrlCharTable1[22 - 22], "AT");
    EXPECT_STREQ(CtrlCharTable1[23 - 22], "TAB");
    const char* colours[] = {"INK", "PAPER", "FLASH", "BRIGHT", "INVERSE", "OVER"};
    for (int code = 16; code <= 21; ++code) EXPECT_STREQ(CtrlCharTable2[code - 16], colours[code - 16]);
}

}  // namespace
