// The code page 437 table: every glyph printable, both directions agree,
// and the frame characters of the pop-up window come out right.
#include <gtest/gtest.h>

#include <string>

#include "base/cp437.h"

namespace {

bool isControl(char32_t u) { return u < 0x20 || (u >= 0x7F && u < 0xA0); }

TEST(Cp437Test, NoByteShowsAsAControlCharacter) {
    for (int b = 0; b < 256; ++b) EXPECT_FALSE(isControl(cp437::toUnicode(static_cast<u8>(b)))) << b;
}

TEST(Cp437Test, EveryNonZeroByteRoundTrips) {
    for (int b = 1; b < 256; ++b)
        EXPECT_EQ(cp437::fromUnicode(cp437::toUnicode(static_cast<u8>(b))), b) << b;
}

TEST(Cp437Test, ZeroShowsAsABlank) { EXPECT_EQ(cp437::toUnicode(0), U' '); }

struct GlyphCase {
    u8 byte;
    char32_t glyph;
};

class Cp437GlyphTest : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(Cp437GlyphTest, MapsToTheKnownGlyph) {
    EXPECT_EQ(cp437::toUnicode(GetParam().byte), GetParam().glyph);
}

INSTANTIATE_TEST_SUITE_P(
    FrameAndSymbols, Cp437GlyphTest,
    ::testing::Values(GlyphCase{0xC9, U'\u2554'}, GlyphCase{0xCD, U'\u2550'}, GlyphCase{0xBB, U'\u2557'},
                      GlyphCase{0xBA, U'\u2551'}, GlyphCase{0xC8, U'\u255A'}, GlyphCase{0xBC, U'\u255D'},
                      GlyphCase{0xC4, U'\u2500'}, GlyphCase{0xC7, U'\u255F'}, GlyphCase{0xB6, U'\u2562'},
                      GlyphCase{0x01, U'\u263A'}, GlyphCase{0x1F, U'\u25BC'}, GlyphCase{0x7F, U'\u2302'},
                      GlyphCase{0x82, U'\u00E9'}, GlyphCase{0xE1, U'\u00DF'}, GlyphCase{0xFF, U'\u00A0'},
                      GlyphCase{'A', U'A'}));

TEST(Cp437Test, ReverseLookUpOfCharactersOutsideTheCodePage) {
    EXPECT_EQ(cp437::fromUnicode(U'\u20AC'), 0);  // euro sign
    EXPECT_EQ(cp437::fromUnicode(U'\u00E8'), 0x8A);
    EXPECT_EQ(cp437::fromUnicode(U'\u03B2'), 0xE1);  // beta shares the sharp s glyph
    EXPECT_EQ(cp437::fromUnicode(U' '), ' ');
}

TEST(Cp437Test, BytesToUtf8) {
    EXPECT_EQ(cp437::toUtf8("\xC9\xCD\xBB"), "\u2554\u2550\u2557");
    EXPECT_EQ(cp437::toUtf8(std::string("a\x01\x82.txt")), "a\u263A\u00E9.txt");
    EXPECT_EQ(cp437::toUtf8(""), "");
}

}  // namespace
