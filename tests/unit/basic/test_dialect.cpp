// The dialects: the vocabulary each BASIC gives the parts that read a
// program, and how --basic names them.
#include <gtest/gtest.h>

#include <string>

#include "basic/dialect.h"

namespace {

// The 48K and the 128K differ in bytes 163 and 164 alone: statements there,
// graphics characters in the 48K.
TEST(Dialects, The128KIsThe48KWithSpectrumAndPlay) {
    const Dialect& d48 = spectrum48();
    const Dialect& d128 = spectrum128();
    for (int b = 0; b < 256; ++b) {
        SCOPED_TRACE(b);
        const u8 byte = static_cast<u8>(b);
        EXPECT_EQ(d48.classOf(byte), getType(byte));
        if (b == 163 || b == 164) continue;
        EXPECT_EQ(d128.classOf(byte), d48.classOf(byte));
        EXPECT_STREQ(d128.keyword(byte).name, d48.keyword(byte).name);
    }
    EXPECT_EQ(d128.classOf(163), kKeywordByte);
    EXPECT_EQ(std::string(d128.keyword(163).name), "SPECTRUM ");
    EXPECT_EQ(d128.keywordName(164), "PLAY");
    EXPECT_EQ(d48.keywordName(236), "GO TO");
    EXPECT_EQ(d48.keywordName(175), "CODE");
    EXPECT_STREQ(d48.keyword(164).name, "");
}

TEST(Dialects, ControlCodesAndTheNumberMarkerCarryTheirBytes) {
    const Dialect& d = spectrum48();
    const struct {
        u8 byte;
        std::size_t carried;
    } cases[] = {{16, 1}, {21, 1}, {22, 2}, {23, 2}, {14, 5}, {13, 0}, {'a', 0}, {234, 0}, {24, 0}};
    for (const auto& c : cases) EXPECT_EQ(d.parameterBytes(c.byte), c.carried) << int{c.byte};
}

// Line 10 of 6 bytes: the number high byte first, the length low byte first.
TEST(Dialects, ALineHeadIsItsNumberAndLength) {
    const u8 head[] = {0x27, 0x0F, 0x06, 0x01};
    const Dialect::LineHead read = spectrum48().lineHead(head);
    EXPECT_EQ(read.number, 9999);
    EXPECT_EQ(read.length, 262u);
}

TEST(Dialects, BasicNamesAreLookedUp) {
    EXPECT_EQ(dialectIdNamed("48"), DialectId::Spectrum48);
    EXPECT_EQ(dialectIdNamed("128"), DialectId::Spectrum128);
    EXPECT_EQ(dialectIdNamed("next"), DialectId::Next);
    EXPECT_EQ(dialectIdNamed("zx81"), DialectId::Zx81);
    EXPECT_EQ(dialectIdNamed("NEXT"), std::nullopt);
    EXPECT_EQ(dialectIdNamed(""), std::nullopt);
    for (const DialectId id : {DialectId::Spectrum48, DialectId::Spectrum128}) {
        const Dialect* d = findDialect(id);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->id, id);
        EXPECT_EQ(dialectIdNamed(d->option), id);
    }
}

}  // namespace
