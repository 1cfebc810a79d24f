// Coloured display lines: markers only where the colour changes, wrapping
// before the console's last column into lines indented by six columns.
#include <gtest/gtest.h>

#include <string>

#include "decode_helpers.h"

using decode_helpers::columns;

namespace {

// A builder for an 80-column console over its own list.
class LineBuilderTest : public ::testing::Test {
protected:
    std::string built() const { return reinterpret_cast<const char*>(b.lineBuf().data()); }
    void putToken(u8 color, const char* text) { b.putToken(color, text); }

    SList list;
    LineBuilder b{80, list};
};

TEST_F(LineBuilderTest, WritesAMarkerOnlyWhereTheColourChanges) {
    putToken(1, "ab");
    putToken(1, "cd");
    putToken(2, "ef");
    EXPECT_EQ(built(), "\x01" "abcd\x02" "ef");
    EXPECT_EQ(b.pos(), 8);
    EXPECT_EQ(b.screenPos(), 6);
    EXPECT_EQ(b.currentColor(), 2);
    EXPECT_EQ(list.size(), 0u);
}

struct WrapCase {
    const char* name;
    int piece;       // characters of the piece appended at screenPos 75
    u8 color;        // its colour; the text before it is in colour 1
    bool wraps;
    std::string line;  // lineBuf afterwards
};

class LineBuilderWrap : public LineBuilderTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(LineBuilderWrap, PieceEitherFitsOrMovesWhole) {
    const WrapCase& c = GetParam();
    putToken(1, std::string(75, 'a').c_str());
    putToken(c.color, std::string(static_cast<std::size_t>(c.piece), 'b').c_str());
    EXPECT_EQ(built(), c.line);
    EXPECT_EQ(b.pos(), static_cast<int>(c.line.size()));
    EXPECT_EQ(b.screenPos(), columns(c.line));
    EXPECT_EQ(b.currentColor(), c.color);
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

TEST_F(LineBuilderTest, TwoWrapsGiveThreeLinesInOrder) {
    putToken(5, "   10 ");
    for (int i = 0; i < 150; ++i) putToken(1, "x");
    b.endLine();  // the end of the BASIC line
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(list[0])), "\x05   10 \x01" + std::string(73, 'x'));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(list[1])), "\x01      " + std::string(73, 'x'));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(list[2])), "\x01      " + std::string(4, 'x'));
}

TEST_F(LineBuilderTest, FormattedPieceIsNeverCut) {
    b.putString(4, "{%.2f}", -1.7e38);
    const std::string line = built();
    ASSERT_EQ(line.substr(0, 3), "\x04{-");
    EXPECT_EQ(line.back(), '}');
    EXPECT_EQ(line.size(), 1 + 45u);  // marker, braces, sign, 39 digits, point, 2 decimals
}

TEST_F(LineBuilderTest, PutStringFormatsLikePrintf) {
    b.putString(5, "%5u ", 7u);
    b.putString(6, "[%s  %u, %u]", "AT", 1u, 2u);
    b.putString(1, "%c", 'Q');
    EXPECT_EQ(built(), "\x05    7 \x06[AT  1, 2]\x01Q");
}

TEST_F(LineBuilderTest, VeryWideConsoleKeepsWholeLines) {
    // One marker per one-column piece: a line of twice as many bytes as
    // columns, far beyond 256 bytes.
    ::LineBuilder wide{1000, list};
    for (int i = 0; i < 999; ++i) wide.putToken(static_cast<u8>(1 + i % 2), "z");
    EXPECT_EQ(list.size(), 0u);
    EXPECT_EQ(wide.screenPos(), 999);
    EXPECT_EQ(wide.pos(), 2 * 999);
    wide.putToken(1, "z");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(columns(reinterpret_cast<const char*>(list[0])), 999);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(wide.lineBuf().data())), "\x01      z");
}

// Without wrapping, a line of any length (pieces, runs, colour changes far
// beyond what any buffer holds up front) stays one display line, byte for
// byte what was put.
TEST_F(LineBuilderTest, NoWrapKeepsAnyLineWhole) {
    ::LineBuilder unwrapped{::LineBuilder::kNoWrap, list};
    std::string expected = "\x05   10 ";
    unwrapped.putToken(5, "   10 ");
    const std::string run(3000, 'r');
    for (int i = 0; i < 40; ++i) {
        unwrapped.putToken(2, "PRINT ");
        unwrapped.putRun(1, reinterpret_cast<const u8*>(run.data()), static_cast<int>(run.size()));
        unwrapped.putString(4, "{%d}", i);
        expected += "\x02PRINT \x01" + run + "\x04{" + std::to_string(i) + "}";
    }
    EXPECT_EQ(list.size(), 0u);
    unwrapped.endLine();
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(list[0])), expected);

    unwrapped.startLine();
    unwrapped.putToken(5, "   20 ");
    unwrapped.endLine();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(list[1])), "\x05   20 ");
}

}  // namespace
