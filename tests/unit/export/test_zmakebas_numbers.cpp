// zmakebas's own numbers: the text it takes for a number, the five bytes
// it makes of it, and where in a line it finds numbers. The expected bytes
// are what Debian's zmakebas 1.2 writes for these digits.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "export/zmakebas_numbers.h"
#include "export/zmakebas_scan.h"

namespace {

using zmb::NumberBytes;

struct BytesCase {
    const char* digits;
    std::optional<NumberBytes> bytes;  // nullopt: zmakebas makes no program
};

// The bytes zmakebas makes of a literal it reads whole.
std::optional<NumberBytes> bytesOf(const std::string& digits) {
    const bool bin = digits.starts_with("BIN ");
    const auto read = bin ? zmb::readBinNumber(digits.substr(4)) : zmb::readNumber(digits);
    if (!read) return std::nullopt;
    EXPECT_EQ(read->length, bin ? digits.size() - 4 : digits.size()) << digits;
    return zmb::numberBytes(read->value);
}

std::string hex(const std::optional<NumberBytes>& bytes) {
    if (!bytes) return "none";
    std::string text;
    for (const u8 b : *bytes) text += (text.empty() ? "" : " ") + std::to_string(b);
    return text;
}

TEST(ZmakebasNumbers, BytesAreZmakebasOwn) {
    const BytesCase cases[] = {
        // Whole values up to 65535 in the integer form, however written.
        {"0", NumberBytes{0, 0, 0, 0, 0}},
        {"0.0", NumberBytes{0, 0, 0, 0, 0}},
        {"007", NumberBytes{0, 0, 7, 0, 0}},
        {"1.", NumberBytes{0, 0, 1, 0, 0}},
        {"0.1e1", NumberBytes{0, 0, 1, 0, 0}},
        {"5E4", NumberBytes{0, 0, 0x50, 0xC3, 0}},
        {"1.5e+3", NumberBytes{0, 0, 0xDC, 0x05, 0}},
        {"65535", NumberBytes{0, 0, 0xFF, 0xFF, 0}},
        {"3.999999999999999999999", NumberBytes{0, 0, 4, 0, 0}},  // the double is 4
        // Past 65535 and fractions in the floating form.
        {"65536", NumberBytes{0x91, 0x00, 0x00, 0x00, 0x00}},
        {"65535.5", NumberBytes{0x90, 0x7F, 0xFF, 0x80, 0x00}},
        {"1e5", NumberBytes{0x91, 0x43, 0x50, 0x00, 0x00}},
        {"1.5", NumberBytes{0x81, 0x40, 0x00, 0x00, 0x00}},
        {"0.5", NumberBytes{0x80, 0x00, 0x00, 0x00, 0x00}},
        // Where the ROM differs: it stores .7 as 80 33 33 33 34 and 0.25
        // as 7E 7F FF FF FF.
        {".7", NumberBytes{0x80, 0x33, 0x33, 0x33, 0x33}},
        {"7e-1", NumberBytes{0x80, 0x33, 0x33, 0x33, 0x33}},
        {"0.25", NumberBytes{0x7F, 0x00, 0x00, 0x00, 0x00}},
        // The 33rd bit rounds up, unless all 32 are set.
        {".1", NumberBytes{0x7D, 0x4C, 0xCC, 0xCC, 0xCD}},
        {"12e-1", NumberBytes{0x81, 0x19, 0x99, 0x99, 0x9A}},
        {"0.99999999994", NumberBytes{0x80, 0x7F, 0xFF, 0xFF, 0xFF}},
        {"2147483648.5", NumberBytes{0xA0, 0x00, 0x00, 0x00, 0x01}},
        {"1.0000000001", NumberBytes{0x81, 0x00, 0x00, 0x00, 0x00}},
        {"123456789", NumberBytes{0x9B, 0x6B, 0x79, 0xA2, 0xA0}},
        {"5E-5", NumberBytes{0x72, 0x51, 0xB7, 0x17, 0x59}},
        // The largest and smallest it takes; from 2^-129 to 2^-128 its
        // exponent byte is 0.
        {"1.7e38", NumberBytes{0xFF, 0x7F, 0xC9, 0x9E, 0x3C}},
        {"1e-38", NumberBytes{0x02, 0x59, 0xC7, 0xDC, 0xED}},
        {"3e-39", NumberBytes{0x01, 0x02, 0xAB, 0x1E, 0x28}},
        {"2.9e-39", NumberBytes{0x00, 0x7C, 0xA0, 0x29, 0x3C}},
        {"1.8e38", std::nullopt},
        {"1e-39", std::nullopt},
        {"1e400", std::nullopt},  // infinite: zmakebas never ends
        // strtod reads hexadecimal too.
        {"0x1F", NumberBytes{0, 0, 0x1F, 0, 0}},
        {"0x1p4", NumberBytes{0, 0, 0x10, 0, 0}},
        // BIN: binary digits, or 0x and hexadecimal ones; past 65535 the
        // floating form.
        {"BIN 101", NumberBytes{0, 0, 5, 0, 0}},
        {"BIN 0", NumberBytes{0, 0, 0, 0, 0}},
        {"BIN 1111111111111111", NumberBytes{0, 0, 0xFF, 0xFF, 0}},
        {"BIN 11111111111111111", NumberBytes{0x91, 0x7F, 0xFF, 0x80, 0x00}},
        {"BIN 0x1F", NumberBytes{0, 0, 0x1F, 0, 0}},
    };
    for (const BytesCase& c : cases) EXPECT_EQ(hex(bytesOf(c.digits)), hex(c.bytes)) << c.digits;
}

TEST(ZmakebasNumbers, SignAndNonFiniteValues) {
    // zmakebas stores no sign: a minus is an operator of its own.
    EXPECT_EQ(hex(zmb::numberBytes(-1.5)), hex(NumberBytes{0x81, 0x40, 0, 0, 0}));
    EXPECT_EQ(hex(zmb::numberBytes(-7)), hex(NumberBytes{0, 0, 7, 0, 0}));
    EXPECT_EQ(zmb::numberBytes(std::nan("")), std::nullopt);
    EXPECT_EQ(zmb::numberBytes(-INFINITY), std::nullopt);
}

TEST(ZmakebasNumbers, ReadsAsMuchAsItsReaderTakes) {
    struct Case {
        const char* text;
        std::size_t length;  // 0: no number starts there
    };
    const Case cases[] = {
        {"1e", 1},       {"1e+", 1},       {"1.2.3", 3},   {"2EN.TAP", 1}, {"5c76", 1}, {".5:", 2},
        {"1.5E-3+x", 6}, {"0x", 1},        {"1 000", 1},   {"", 0},        {".", 0},    {"x1", 0},
        {". 5", 0},      {"\\{53}", 0},
    };
    for (const Case& c : cases) {
        const auto read = zmb::readNumber(c.text);
        EXPECT_EQ(read ? read->length : 0, c.length) << c.text;
    }
    EXPECT_EQ(zmb::readBinNumber("  101:"), (zmb::NumberRead{5, 5}));
    EXPECT_EQ(zmb::readBinNumber("2"), std::nullopt);  // "bad BIN number"
    EXPECT_EQ(zmb::readBinNumber("0xg"), std::nullopt);
}

TEST(ZmakebasScan, FindsNumbersWhereZmakebasDoes) {
    struct Case {
        const char* content;
        std::vector<std::string> numbers;  // as the text shows them
    };
    const Case cases[] = {
        {"PRINT 1+.5*2E3", {"1", ".5", "2E3"}},
        {"LET st35=56", {"5", "56"}},              // a digit behind a digit starts one
        {"LET a1=2", {"2"}},                       // not behind a letter
        {"PRINT \\{53}2", {"2"}},                  // behind an escape
        {"PRINT \\a1", {}},                        // a UDG escape ends in a letter
        {"PRINT \"12\";3", {"3"}},                 // not in strings
        {"PRINT 1: REM 2", {"1"}},                 // nor in the REM
        {"LET remark=1: REM 2", {"1"}},            // rem inside a word is no REM
        {"PRINT BIN 101+BIN 0x1F", {"101", "0x1F"}},
        {"PRINT 1\\{32}000", {"1", "000"}},
        {"PRINT 1.2.3", {"1.2", ".3"}},
        {"PRINT \\{14}\\{0}", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> found;
        const std::string content = c.content;
        for (const zmb::FoundNumber& n : zmb::numbersIn(content))
            found.push_back(content.substr(n.begin, n.end - n.begin));
        EXPECT_EQ(found, c.numbers) << c.content;
    }
    // BIN digits are binary: 101 is 5.
    EXPECT_EQ(zmb::numbersIn("PRINT BIN 101").at(0).value, 5);
    EXPECT_TRUE(std::isnan(zmb::numbersIn("PRINT BIN 2").at(0).value));
}

}  // namespace
