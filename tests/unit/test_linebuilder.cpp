// Coloured display lines: markers only where the colour changes, wrapping
// before the console's last column into lines indented by six columns.
#include <gtest/gtest.h>

#include <string>

#include "decode_helpers.h"

using decode_helpers::columns;
using decode_helpers::DecoderTest;

namespace {

class LineBuilder : public DecoderTest {
protected:
    void SetUp() override {
        DecoderTest::SetUp();
        startLine();
    }
    static std::string built() { return reinterpret_cast<const char*>(lineBuf.data()); }
};

TEST_F(LineBuilder, WritesAMarkerOnlyWhereTheColourChanges) {
    putToken(1, "ab");
    putToken(1, "cd");
    putToken(2, "ef");
    EXPECT_EQ(built(), "\x01" "abcd\x02" "ef");
    EXPECT_EQ(pos, 8);
    EXPECT_EQ(screenPos, 6);
    EXPECT_EQ(currentColor, 2);
    EXPECT_EQ(list.size(), 0u);
}

struct WrapCase {
    const char* name;
    int piece;       // characters of the piece appended at screenPos 75
    u8 color;        // its colour; the text before it is in colour 1
    bool wraps;
    std::string line;  // lineBuf afterwards
};

class LineBuilderWrap : public LineBuilder, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(LineBuilderWrap, PieceEitherFitsOrMovesWhole) {
    const WrapCase& c = GetParam();
    putToken(1, std::string(75, 'a').c_str());
    putToken(c.color, std::string(static_cast<std::size_t>(c.piece), 'b').c_str());
    EXPECT_EQ(built(), c.line);
    EXPECT_EQ(pos, static_cast<int>(c.line.size()));
    EXPECT_EQ(screenPos, columns(c.line));
    EXPECT_EQ(currentColor, c.color);
    if (c.wraps) {
        ASSERT_EQ(list.size(), 1u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(list[0])), "\x01" + std::string(75, 'a'));
    } else {
        EXPECT_EQ(list.size(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    At80Columns, LineBuilderWrap,
    ::testing::Values(
        WrapCase{"FourFit", 4, 2, false, "\x01" + std::string(75, 'a') + "\x02" "bbbb"},
        WrapCase{"FiveWrap", 5, 2, true, "\x02      bbbbb"},
        WrapCase{"SameColourStillStartsWithMarker", 5, 1, true, "\x01      bbbbb"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LineBuilder, TwoWrapsGiveThreeLinesInOrder) {
    putToken(5, "   10 ");
    for (int i = 0; i < 150; ++i) putToken(1, "x");
    list.add(lineBuf.data());  // the end of the BASIC line
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(list[0])), "\x05   10 \x01" + std::string(73, 'x'));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(list[1])), "\x01      " + std::string(73, 'x'));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(list[2])), "\x01      " + std::string(4, 'x'));
}

TEST_F(LineBuilder, FormattedPieceIsNeverCut) {
    putString(4, "{%.2f}", -1.7e38);
    const std::string line = built();
    ASSERT_EQ(line.substr(0, 3), "\x04{-");
    EXPECT_EQ(line.back(), '}');
    EXPECT_EQ(line.size(), 1 + 45u);  // marker, braces, sign, 39 digits, point, 2 decimals
}

TEST_F(LineBuilder, PutStringFormatsLikePrintf) {
    putString(5, "%5u ", 7u);
    putString(6, "[%s  %u, %u]", "AT", 1u, 2u);
    putString(1, "%c", 'Q');
    EXPECT_EQ(built(), "\x05    7 \x06[AT  1, 2]\x01Q");
}

TEST_F(LineBuilder, VeryWideConsoleKeepsWholeLines) {
    // One marker per one-column piece: a line of twice as many bytes as
    // columns, far beyond 256 bytes.
    winCols = 1000;
    startLine();
    for (int i = 0; i < 999; ++i) putToken(static_cast<u8>(1 + i % 2), "z");
    EXPECT_EQ(list.size(), 0u);
    EXPECT_EQ(screenPos, 999);
    EXPECT_EQ(pos, 2 * 999);
    putToken(1, "z");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(columns(reinterpret_cast<const char*>(list[0])), 999);
    EXPECT_EQ(built(), "\x01      z");
}

}  // namespace
