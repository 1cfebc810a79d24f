// The variables area, one text line per variable.
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

#include "basic/variables.h"

namespace {

using Bytes = std::vector<u8>;

Bytes cat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// The integer form of a value from -65535 to 65535.
Bytes number(int v) {
    const unsigned bits = static_cast<unsigned>(v < 0 ? v + 65536 : v);
    return {0x00, static_cast<u8>(v < 0 ? 0xFF : 0x00), static_cast<u8>(bits & 0xFF), static_cast<u8>(bits >> 8), 0x00};
}

// Numbers first, second, ... as array elements.
Bytes numbers(std::initializer_list<int> values) {
    Bytes out;
    for (const int v : values) out = cat({out, number(v)});
    return out;
}

const Bytes kEnd{0x80};

struct AreaCase {
    const char* name;
    Bytes area;
    std::vector<std::string> lines;
    bool savedWithoutMarker = false;
};

void PrintTo(const AreaCase& c, std::ostream* os) { *os << c.name; }

const AreaCase kAreas[] = {
    // One of each kind.
    {"Number", cat({{0x61}, number(12), kEnd}), {"a = 12"}},
    {"NumberFloating", cat({{0x61, 0x84, 0x48, 0x00, 0x00, 0x00}, kEnd}), {"a = 12.5"}},
    {"NumberNegative", cat({{0x7A}, number(-3), kEnd}), {"z = -3"}},
    {"LongName", cat({{0xB3, 'c', 'o', 'r', 'e' | 0x80}, number(10), kEnd}), {"score = 10"}},
    {"LongNameWithDigit", cat({{0xA1, '1' | 0x80}, number(7), kEnd}), {"a1 = 7"}},
    {"NumberArray", cat({{0x81, 18, 0, 1, 3, 0}, numbers({1, 4, 9}), kEnd}), {"a(3) = 1, 4, 9"}},
    {"NumberArrayTwoDimensions", cat({{0x81, 25, 0, 2, 2, 0, 2, 0}, numbers({1, 2, 3, 4}), kEnd}),
     {"a(2,2) = 1, 2, 3, 4"}},
    {"NumberArrayCut",
     cat({{0x81, 103, 0, 1, 20, 0},
          numbers({1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010, 1011, 1012, 1013, 1014, 1015,
                   1016, 1017, 1018, 1019}),
          kEnd}),
     {"a(20) = 1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, ..."}},
    {"CharacterArray", cat({{0xC2, 45, 0, 2, 5, 0, 8, 0}, Bytes(40, ' '), kEnd}), {"b$(5,8)"}},
    {"String", cat({{0x4E, 5, 0, 'D', 'i', 'z', 'z', 'y'}, kEnd}), {"n$ = \"Dizzy\""}},
    {"StringEmpty", cat({{0x4E, 0, 0}, kEnd}), {"n$ = \"\""}},
    {"StringWithCodes", cat({{0x4E, 6, 0, 'A', '"', 'B', 0x0D, 0x7F, 0x90}, kEnd}), {"n$ = \"A\"B[13][127][144]\""}},
    {"ForLoop", cat({{0xE9}, number(3), number(10), number(1), {50, 0, 2}, kEnd}),
     {"i = 3 TO 10 STEP 1, loops to line 50:2"}},
    {"ForLoopDownwards", cat({{0xEA}, number(10), number(1), number(-1), {0x10, 0x27, 1}, kEnd}),
     {"j = 10 TO 1 STEP -1, loops to line 10000:1"}},
    {"LetterOutsideTheAlphabet", cat({{0x7F}, number(1), kEnd}), {"[127] = 1"}},
    {"Several", cat({{0x61}, number(1), {0x4E, 1, 0, 'x'}, {0xE9}, number(3), number(10), number(1), {50, 0, 2}, kEnd}),
     {"a = 1", "n$ = \"x\"", "i = 3 TO 10 STEP 1, loops to line 50:2"}},

    // The end of the area.
    {"Empty", {}, {}},
    {"EndMarkerOnly", kEnd, {}},
    {"NothingBehindTheEndMarker", cat({{0x61}, number(1), kEnd, {0x62}, number(2)}), {"a = 1"}},
    {"NoEndMarker", cat({{0x61}, number(1)}),
     {"a = 1", "[damaged variables area at byte 6: the area ends without its end marker]"}},

    // TR-DOS keeps the end marker behind the area, in the file's trailer.
    {"MarkerBehind", cat({{0x61}, number(1), {0x4E, 1, 0, 'x'}}), {"a = 1", "n$ = \"x\""}, true},
    {"MarkerBehindEmptyArea", {}, {}, true},
    {"MarkerBehindItemCut", cat({{0x61}, number(1), {0x4E, 5, 0, 'x'}}),
     {"a = 1", "[damaged variables area at byte 6: string n$ of 5 characters runs past the end of the area]"}, true},

    // Damage: where, which variable and why.
    {"UnknownKind000", {0x01, 0, 0, 0, 0, 0, 0x80},
     {"[damaged variables area at byte 0: byte 1 starts no kind of variable]"}},
    {"UnknownKind001", cat({{0x61}, number(1), {0x35}, number(2), kEnd}),
     {"a = 1", "[damaged variables area at byte 6: byte 53 starts no kind of variable]"}},
    {"NumberPastTheEnd", {0x61, 0, 0},
     {"[damaged variables area at byte 0: number a runs past the end of the area]"}},
    {"StringPastTheEnd", {0x4E, 10, 0, 'a', 0x80},
     {"[damaged variables area at byte 0: string n$ of 10 characters runs past the end of the area]"}},
    {"StringLengthPastTheEnd", {0x4E, 10},
     {"[damaged variables area at byte 0: string n$ runs past the end of the area]"}},
    {"LongNameWithoutLastLetter", {0xB3, 'c', 'o'},
     {"[damaged variables area at byte 0: the name of number sco... runs past the end of the area]"}},
    {"ForLoopPastTheEnd", cat({{0xE9}, number(3), number(10)}),
     {"[damaged variables area at byte 0: FOR variable i runs past the end of the area]"}},
    {"ArrayPastTheEnd", {0xC2, 45, 0, 2, 5, 0, 8, 0},
     {"[damaged variables area at byte 0: array b$() of 45 bytes runs past the end of the area]"}},
    {"ArrayDimensionsDisagreeWithLength", cat({{0x81, 18, 0, 1, 4, 0}, numbers({1, 4, 9}), kEnd}),
     {"[damaged variables area at byte 0: the sizes of array a(4) do not add up to its length]"}},
    {"ArrayWithoutDimensions", {0x81, 1, 0, 0, 0x80},
     {"[damaged variables area at byte 0: the sizes of array a() do not add up to its length]"}},
    {"ArrayDimensionsPastLength", {0x81, 2, 0, 1, 3, 0x80},
     {"[damaged variables area at byte 0: the sizes of array a() do not add up to its length]"}},
    {"ArrayHugeDimensions", {0xC1, 7, 0, 3, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x80},
     {"[damaged variables area at byte 0: the sizes of array a$(65535,65535,65535) do not add up to its length]"}},
};

class DescribeVariables : public ::testing::TestWithParam<AreaCase> {};

TEST_P(DescribeVariables, GivesOneLinePerVariable) {
    const AreaCase& c = GetParam();
    const std::vector<std::string> lines = describeVariables(c.area, c.savedWithoutMarker);
    EXPECT_EQ(lines, c.lines);
    // The damage as messages say it: the last line without its brackets.
    const std::string damage = variablesDamage(lines);
    if (c.lines.empty() || !c.lines.back().starts_with("[damaged"))
        EXPECT_EQ(damage, "");
    else
        EXPECT_EQ("[" + damage + "]", c.lines.back());
}

INSTANTIATE_TEST_SUITE_P(Areas, DescribeVariables, ::testing::ValuesIn(kAreas),
                         [](const auto& info) { return std::string(info.param.name); });

bool printable(const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
        for (const char c : line)
            if (c < 32 || c > 126) return false;
    return true;
}

bool endsDamaged(const std::vector<std::string>& lines) {
    return !lines.empty() && lines.back().starts_with("[damaged variables area at byte ");
}

TEST(DescribeVariablesCutOff, EveryShorterAreaEndsWithTheMarker) {
    const Bytes area = cat({{0x61}, number(1), {0xB3, 'c', 'o', 'r', 'e' | 0x80}, number(10),
                            {0x81, 18, 0, 1, 3, 0}, numbers({1, 4, 9}), {0xC2, 7, 0, 2, 1, 0, 2, 0, 'a', 'b'},
                            {0x4E, 2, 0, 'h', 'i'}, {0xE9}, number(3), number(10), number(1), {50, 0, 2}, kEnd});
    const auto whole = describeVariables(area);
    ASSERT_EQ(whole.size(), 6u);
    EXPECT_FALSE(endsDamaged(whole));
    for (std::size_t size = 1; size < area.size(); ++size) {
        const auto lines = describeVariables(std::span<const u8>(area.data(), size));
        EXPECT_TRUE(endsDamaged(lines)) << size;
        EXPECT_TRUE(printable(lines)) << size;
    }
    // With the marker behind the area, a cut between two variables is the
    // area's end; a cut inside one is still damage.
    const std::set<std::size_t> between = {6, 16, 37, 47, 52, 71};
    for (std::size_t size = 1; size < area.size(); ++size) {
        const auto lines = describeVariables(std::span<const u8>(area.data(), size), true);
        EXPECT_EQ(endsDamaged(lines), between.count(size) == 0) << size;
    }
}

TEST(DescribeVariablesAnyByte, GivesPrintableLines) {
    for (unsigned first = 0; first < 256; ++first) {
        Bytes area(24, 0x01);
        area[0] = static_cast<u8>(first);
        area[1] = 0xFF;
        EXPECT_TRUE(printable(describeVariables(area))) << first;
    }
}

}  // namespace
