// Numbers as the Spectrum keeps, reads and prints them.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "basic/numbers.h"

namespace {

struct StoredCase {
    const char* name;
    u8 bytes[5];
    double value;
};

const StoredCase kStored[] = {
    {"IntegerZero", {0x00, 0x00, 0x00, 0x00, 0x00}, 0},
    {"IntegerLowByteFirst", {0x00, 0x00, 0x39, 0x30, 0x00}, 12345},
    {"IntegerLargest", {0x00, 0x00, 0xFF, 0xFF, 0x00}, 65535},
    {"IntegerMinusOne", {0x00, 0xFF, 0xFF, 0xFF, 0x00}, -1},
    {"IntegerNegative", {0x00, 0xFF, 0x00, 0x80, 0x00}, -32768},
    {"IntegerFifthByteIgnored", {0x00, 0x00, 0x05, 0x00, 0x77}, 5},
    {"IntegerOtherSignByteIsNegative", {0x00, 0x01, 0xFE, 0xFF, 0x00}, -2},
    {"FloatOneAndAHalf", {0x81, 0x40, 0x00, 0x00, 0x00}, 1.5},
    {"FloatNegative", {0x81, 0xC0, 0x00, 0x00, 0x00}, -1.5},
    {"FloatHalf", {0x80, 0x00, 0x00, 0x00, 0x00}, 0.5},
    {"FloatAllMantissaBytes", {0x7D, 0x4C, 0xCC, 0xCC, 0xCD}, std::ldexp(0xCCCCCCCD, -35)},
    {"FloatLargest", {0xFF, 0x7F, 0xFF, 0xFF, 0xFF}, std::ldexp(0xFFFFFFFF, 95)},
    {"FloatSmallestNegative", {0x01, 0x80, 0x00, 0x00, 0x01}, -std::ldexp(0x80000001, -159)},
};

class StoredValue : public ::testing::TestWithParam<StoredCase> {};

TEST_P(StoredValue, IsTheValueOfTheFiveBytes) { EXPECT_EQ(storedValue(GetParam().bytes), GetParam().value); }

INSTANTIATE_TEST_SUITE_P(Forms, StoredValue, ::testing::ValuesIn(kStored),
                         [](const auto& info) { return std::string(info.param.name); });

struct ReadCase {
    const char* text;
    std::optional<double> value;
};

TEST(ReadDigits, TakesLiteralsAsTheNumberReaderDoes) {
    const ReadCase cases[] = {
        {"0", 0},           {"7", 7},          {"007", 7},          {"24999", 24999},   {".5", 0.5},
        {"1.", 1},          {"1.25", 1.25},    {"0.0", 0},          {"1E3", 1000},      {"2.5e-3", 0.0025},
        {"1E+2", 100},      {"1e0", 1},        {"1E38", 1e38},      {"000.00012", 0.00012},
        {"1E-50", 0},       {"1E-99999999999", 0},  // below the smallest non-zero value
        {"", std::nullopt}, {".", std::nullopt},    {"E3", std::nullopt},  {"1E", std::nullopt},
        {"1E+", std::nullopt},   {"-1", std::nullopt},  {"+1", std::nullopt},  {"1.2.3", std::nullopt},
        {"1 0", std::nullopt},   {"1e3.5", std::nullopt}, {"1x", std::nullopt}, {"1E-", std::nullopt},
        {"1E39", std::nullopt},  {"1E99999999999", std::nullopt},  // too big
    };
    for (const ReadCase& c : cases) {
        const auto value = readDigits(c.text);
        ASSERT_EQ(value.has_value(), c.value.has_value()) << '"' << c.text << '"';
        if (value) {
            EXPECT_DOUBLE_EQ(*value, *c.value) << '"' << c.text << '"';
        }
    }
}

TEST(ReadBinDigits, TakesZerosAndOnesUpTo16Bits) {
    const ReadCase cases[] = {
        {"", 0},
        {"0", 0},
        {"101", 5},
        {"1111111111111111", 65535},
        {"000000000000000000001", 1},
        {"10000000000000000", std::nullopt},
        {"102", std::nullopt},
        {" 1", std::nullopt},
    };
    for (const ReadCase& c : cases) EXPECT_EQ(readBinDigits(c.text), c.value) << '"' << c.text << '"';
}

struct PrintCase {
    double value;
    const char* text;
};

TEST(SpectrumNumber, PrintsAsPrintDoes) {
    const PrintCase cases[] = {
        // Everyday values.
        {0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {-1, "-1"},
        {1.5, "1.5"},
        {24999, "24999"},
        {65535, "65535"},
        {123.456, "123.456"},
        {1000000, "1000000"},
        // No 0 before the point; 8 significant digits, rounded.
        {0.5, ".5"},
        {-0.5, "-.5"},
        {0.1, ".1"},
        {std::ldexp(0xCCCCCCCD, -35), ".1"},  // 0.1 as five bytes hold it
        {1.0 / 3, ".33333333"},
        {2.0 / 3, ".66666667"},
        {3.14159265358979, "3.1415927"},
        {12345678.5, "12345679"},  // a tie goes away from zero
        {-12345678.5, "-12345679"},
        {1.000000049, "1"},
        // Up to 8 digits before the point.
        {12345678, "12345678"},
        {99999999, "99999999"},
        {99999999.5, "1E+8"},  // rounds to 9 digits
        {1e8, "1E+8"},
        {123456789, "1.2345679E+8"},
        {1e10, "1E+10"},
        {-1e10, "-1E+10"},
        {4294967296, "4.2949673E+9"},
        {1e38, "1E+38"},
        // Up to 3 zeros after the point.
        {0.0001, ".0001"},
        {0.00012, ".00012"},
        {0.00012345678, ".00012345678"},
        {0.0000999999999, ".0001"},  // rounds up into plain range
        {0.000099999999, "9.9999999E-5"},
        {0.00001, "1E-5"},
        {1.5e-7, "1.5E-7"},
        {1e-9, "1E-9"},
        {-2.5e-20, "-2.5E-20"},
        // Nothing five bytes hold, but printable all the same.
        {std::numeric_limits<double>::infinity(), "inf"},
        {-std::numeric_limits<double>::infinity(), "-inf"},
        {std::numeric_limits<double>::quiet_NaN(), "nan"},
    };
    for (const PrintCase& c : cases) EXPECT_EQ(spectrumNumber(c.value), c.text) << c.value;
}

TEST(PrintsAlike, ComparesTo8SignificantDigits) {
    EXPECT_TRUE(printsAlike(0.1, std::ldexp(0xCCCCCCCD, -35)));
    EXPECT_TRUE(printsAlike(1, 1.000000001));
    EXPECT_TRUE(printsAlike(123456789, 123456791));
    EXPECT_FALSE(printsAlike(1, 1.0000001));
    EXPECT_FALSE(printsAlike(0, 24999));
    EXPECT_FALSE(printsAlike(1, -1));
}

}  // namespace
