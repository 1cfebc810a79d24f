// Numbers typed in a line, as the 48K ROM stores them.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "basic/rom_numbers.h"

namespace {

struct RomCase {
    const char* digits;
    StoredBytes bytes;
};

// Stored by real machines in programs typed on them: each of these stood
// behind its digits in a published program.
const RomCase kTypedOnSpectrums[] = {
    {".07", {0x7D, 0x0F, 0x5C, 0x28, 0xF5}},  {".003", {0x78, 0x44, 0x9B, 0xA5, 0xE3}},
    {".005", {0x79, 0x23, 0xD7, 0x0A, 0x3D}}, {"0.99", {0x80, 0x7D, 0x70, 0xA3, 0xD7}},
    {"3.9", {0x82, 0x79, 0x99, 0x99, 0x9A}},  {"6.57", {0x83, 0x52, 0x3D, 0x70, 0xA4}},
    {".5", {0x7F, 0x7F, 0xFF, 0xFF, 0xFF}},   {".25", {0x7E, 0x7F, 0xFF, 0xFF, 0xFF}},
    {"0.15", {0x7E, 0x19, 0x99, 0x99, 0x99}}, {"5E4", {0x00, 0x00, 0x50, 0xC3, 0x00}},
    {"23606", {0x00, 0x00, 0x36, 0x5C, 0x00}}, {"0", {0x00, 0x00, 0x00, 0x00, 0x00}},
};

// The calculator's arithmetic where the programs have no example: whole
// values stay integers however they are written, larger ones take the
// floating form exactly, and the truncated 1/10 shows through.
const RomCase kArithmetic[] = {
    {"007", {0x00, 0x00, 0x07, 0x00, 0x00}},     {"1.", {0x00, 0x00, 0x01, 0x00, 0x00}},
    {"1.0", {0x00, 0x00, 0x01, 0x00, 0x00}},     {"1E3", {0x00, 0x00, 0xE8, 0x03, 0x00}},
    {"1e0", {0x00, 0x00, 0x01, 0x00, 0x00}},     {"65535", {0x00, 0x00, 0xFF, 0xFF, 0x00}},
    {"65536", {0x91, 0x00, 0x00, 0x00, 0x00}},   {"100000", {0x91, 0x43, 0x50, 0x00, 0x00}},
    {"123456789", {0x9B, 0x6B, 0x79, 0xA2, 0xA0}}, {"1.5", {0x81, 0x40, 0x00, 0x00, 0x00}},
    {"0.1", {0x7D, 0x4C, 0xCC, 0xCC, 0xCC}},     {".7", {0x80, 0x33, 0x33, 0x33, 0x33}},
    {"12.34", {0x84, 0x45, 0x70, 0xA3, 0xD7}},   {"3.14159", {0x82, 0x49, 0x0F, 0xCF, 0x81}},
    {"1E-3", {0x77, 0x03, 0x12, 0x6E, 0x97}},    {"2.5e-3", {0x78, 0x23, 0xD7, 0x0A, 0x3D}},
    {"1E38", {0xFF, 0x16, 0x76, 0x99, 0x51}},    {"1E-38", {0x02, 0x59, 0xC7, 0xDC, 0xEC}},
};

std::string hex(const std::optional<StoredBytes>& bytes) {
    if (!bytes) return "none";
    std::string text;
    for (const u8 b : *bytes) {
        static const char digits[] = "0123456789ABCDEF";
        text += {digits[b >> 4], digits[b & 15], ' '};
    }
    text.pop_back();
    return text;
}

TEST(RomNumber, StoresWhatRealSpectrumsStored) {
    for (const RomCase& c : kTypedOnSpectrums) EXPECT_EQ(hex(romNumber(c.digits)), hex(c.bytes)) << c.digits;
}

TEST(RomNumber, FollowsTheCalculatorsArithmetic) {
    for (const RomCase& c : kArithmetic) EXPECT_EQ(hex(romNumber(c.digits)), hex(c.bytes)) << c.digits;
}

TEST(RomNumber, RefusesWhatTheRomCannotStoreOrRead) {
    for (const char* text : {"", ".", "E3", "1E", "1E+", "1.2.3", "1x", "-1", "1E128", "1.7E39", "9E38"})
        EXPECT_EQ(romNumber(text), std::nullopt) << text;
}

TEST(RomBinNumber, IsAnIntegerUpTo65535) {
    EXPECT_EQ(hex(romBinNumber("")), "00 00 00 00 00");
    EXPECT_EQ(hex(romBinNumber("101")), "00 00 05 00 00");
    EXPECT_EQ(hex(romBinNumber("1111111111111111")), "00 00 FF FF 00");
    EXPECT_EQ(romBinNumber("10000000000000000"), std::nullopt);
    EXPECT_EQ(romBinNumber("12"), std::nullopt);
}

}  // namespace
