// The hidden-number audit: which numbers it finds, the digits it reads before
// each, which ones lie, and where they are.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "basic/audit.h"
#include "basic/decoder.h"
#include "decode_helpers.h"

using namespace std::string_literals;

namespace {

// The marker and the integer form of `value`.
std::string hidden(unsigned value) {
    return {'\x0E', '\0', '\0', static_cast<char>(value & 0xFF), static_cast<char>(value >> 8), '\0'};
}

// The marker and a floating form.
std::string hiddenFloat(u8 exponent, u8 m1, u8 m2, u8 m3, u8 m4) {
    return {'\x0E', static_cast<char>(exponent), static_cast<char>(m1), static_cast<char>(m2), static_cast<char>(m3),
            static_cast<char>(m4)};
}

// A BASIC line: number (high byte first), length (low byte first), body, ENTER.
void addLine(std::vector<u8>& program, unsigned number, const std::string& body) {
    const std::size_t length = body.size() + 1;
    program.insert(program.end(), {static_cast<u8>(number >> 8), static_cast<u8>(number & 0xFF),
                                   static_cast<u8>(length & 0xFF), static_cast<u8>(length >> 8)});
    program.insert(program.end(), body.begin(), body.end());
    program.push_back(0x0D);
}

std::vector<u8> oneLine(const std::string& body) {
    std::vector<u8> program;
    addLine(program, 10, body);
    return program;
}

// Lying numbers of the kinds protected programs use, among honest ones.
std::vector<u8> fixtureProgram() {
    std::vector<u8> p;
    addLine(p, 10, "\xF1" "a=0" + hidden(24999));                            // LET a=0
    addLine(p, 20, "\xFA" "a\xCB\xF5" "1" + hidden(1) + ":\xEC" "5" + hidden(100));  // IF a THEN PRINT 1: GO TO 5
    addLine(p, 30, "\xF5\":\";7" + hidden(9));                               // PRINT ":";7
    addLine(p, 40, "\xF5;" + hidden(0) + ":\xF1" "b=\xC4" "101" + hidden(5) + ":\xF1" "c=\xC4" + hidden(3));
    addLine(p, 50, "\xEA" "1" + hidden(5));                                  // REM 1
    addLine(p, 60, "\xF1" "x=a1e+5" + hidden(5) + ":\xEC" "1 000" + hidden(1000));
    addLine(p, 70, "\xF1" "y=0.1" + hiddenFloat(0x7D, 0x4C, 0xCC, 0xCC, 0xCD) + ":\xF1" "z=1E+10" +
                       hiddenFloat(0xA2, 0x15, 0x02, 0xF9, 0x00));
    addLine(p, 80, "\xF1" "v=1.5" + hiddenFloat(0x82, 0x20, 0x00, 0x00, 0x00));  // stores 2.5
    return p;
}

TEST(AuditProgram, FindsEveryLyingNumberInOrder) {
    const auto program = fixtureProgram();
    std::vector<std::string> lines;
    for (const AuditEntry& e : auditProgram(program)) lines.push_back(auditLine(e));
    const std::vector<std::string> expected = {
        "10:1\t0\t24999", "20:3\t5\t100", "30:1\t7\t9", "40:1\t\t0", "40:3\tBIN\t3", "80:1\t1.5\t2.5",
    };
    EXPECT_EQ(lines, expected);
}

TEST(AuditProgram, TellsWhereEachNumberIs) {
    const auto program = fixtureProgram();
    const auto numbers = programNumbers(program);
    // Line 50's number is in a comment.
    const std::vector<std::size_t> lineIndexes = {0, 1, 1, 2, 3, 3, 3, 5, 5, 6, 6, 7};
    ASSERT_EQ(numbers.size(), lineIndexes.size());
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        EXPECT_EQ(numbers[i].lineIndex, lineIndexes[i]) << i;
        ASSERT_LT(numbers[i].marker + 5, program.size()) << i;
        EXPECT_EQ(program[numbers[i].marker], 0x0E) << i;
    }
    EXPECT_EQ(numbers[3].line, 30);
    // Behind lines 10 and 20 (15 and 25 bytes), the header and PRINT ":";7.
    EXPECT_EQ(numbers[3].marker, 15u + 25u + 4u + 6u);
}

struct DigitsCase {
    const char* name;
    std::string body;
    std::string digits;
    std::optional<double> shown;
};

void PrintTo(const DigitsCase& c, std::ostream* os) { *os << c.name; }

const DigitsCase kDigits[] = {
    {"Fraction", "\xF5" "1.5" + hidden(0), "1.5", 1.5},
    {"NoZeroBeforePoint", "\xF5" ".5" + hidden(0), ".5", 0.5},
    {"Exponent", "\xF5" "2E-3" + hidden(0), "2E-3", 0.002},
    {"SignIsAnOperator", "\xF5" "x-1" + hidden(0), "1", 1},
    {"VariableENotAnExponent", "\xF5" "e-1" + hidden(0), "1", 1},
    {"NotFromInsideAName", "\xF5" "a1e+5" + hidden(0), "5", 5},
    {"SpacesInside", "\xF5" "1 000" + hidden(0), "1 000", 1000},
    {"SpaceBehind", "\xF5" "100 " + hidden(0), "100", 100},
    {"CutExponent", "\xF5" "1E" + hidden(0), "1E", std::nullopt},
    {"Nothing", "\xF5(" + hidden(0), "", std::nullopt},
    {"Name", "\xF5" "x" + hidden(0), "x", std::nullopt},
    {"HexNotRead", "\xF5\xC4" "0x1234" + hidden(0x1234), "0x1234", std::nullopt},
    {"BinAlone", "\xF5\xC4" + hidden(0), "BIN", 0},
    {"BinDigits", "\xF5\xC4" "0101" + hidden(0), "BIN 0101", 5},
    {"BinTooLong", "\xF5\xC4" "11111111111111111" + hidden(0), "BIN 11111111111111111", std::nullopt},
    {"VeryLongRunNotRead", "\xF5" + std::string(200, '1') + hidden(0), std::string(128, '1'), std::nullopt},
};

class AuditDigits : public ::testing::TestWithParam<DigitsCase> {};

TEST_P(AuditDigits, AreReadAsTheListingShowsThem) {
    const auto numbers = programNumbers(oneLine(GetParam().body));
    ASSERT_EQ(numbers.size(), 1u);
    EXPECT_EQ(numbers[0].digits, GetParam().digits);
    EXPECT_EQ(numbers[0].shown, GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Literals, AuditDigits, ::testing::ValuesIn(kDigits),
                         [](const auto& info) { return std::string(info.param.name); });

// Which numbers lie: digits and value printing alike or not, and digits that
// do not read as a number whatever the value.
TEST(Lies, WhenDigitsAndValuePrintDifferently) {
    const struct {
        std::optional<double> shown;
        double stored;
        bool lies;
    } cases[] = {
        {1, 1, false},           {0.1, 0.10000000000582077, false}, {1, 1.0000001, true},
        {0, 24999, true},        {std::nullopt, 0, true},           {std::nullopt, 5, true},
    };
    for (const auto& c : cases) {
        const AuditEntry entry{10, 1, "", c.shown, c.stored, 0, 0};
        EXPECT_EQ(lies(entry), c.lies) << c.shown.value_or(-1) << " / " << c.stored;
    }
}

// The numbers the audit finds are the ones the listing shows values for.
std::vector<std::size_t> decodedNumbersPerLine(const std::vector<u8>& program) {
    DecodedProgram decoded;
    decodeBasic(program, spectrum48(), DisplayFlags{.numbers = true, .comments = true}, decoded);
    std::vector<std::size_t> counts;
    const auto& stream = decoded.stream();
    for (const auto& line : decoded.lines()) {
        std::size_t n = 0;
        for (std::size_t at = line.begin; at < line.end;) {
            if (stream[at] == 4) ++n;
            at += DecodedProgram::kHeaderBytes + (stream[at + 1] | stream[at + 2] << 8);
        }
        counts.push_back(n);
    }
    return counts;
}

std::vector<std::size_t> auditedNumbersPerLine(const std::vector<u8>& program, std::size_t lines) {
    std::vector<std::size_t> counts(lines, 0);
    for (const AuditEntry& e : programNumbers(program)) ++counts.at(e.lineIndex);
    return counts;
}

TEST(AuditProgram, AgreesWithTheListingOnWhichNumbersAreDecoded) {
    const std::vector<u8> programs[] = {
        fixtureProgram(),
        decode_helpers::readBytes(KELMOT_SOURCE_DIR "/tests/fixtures/listing.bin"),
    };
    for (const auto& program : programs) {
        ASSERT_FALSE(program.empty());
        const auto decoded = decodedNumbersPerLine(program);
        EXPECT_EQ(auditedNumbersPerLine(program, decoded.size()), decoded);
    }
}

// zmakebas stores what its text says; only its hexadecimal BIN 0x1234 is
// nothing the Spectrum reads.
TEST(AuditProgram, FindsOnlyTheUnreadableNumberInAProgramAsTyped) {
    const auto program = decode_helpers::readBytes(KELMOT_SOURCE_DIR "/tests/fixtures/listing.bin");
    ASSERT_FALSE(program.empty());
    EXPECT_GT(programNumbers(program).size(), 30u);
    std::vector<std::string> lines;
    for (const AuditEntry& e : auditProgram(program)) lines.push_back(auditLine(e));
    EXPECT_EQ(lines, std::vector<std::string>{"90:1\t0x1234\t4660"});
}

TEST(AuditProgram, StaysInsideEveryCutOffProgram) {
    const auto program = fixtureProgram();
    for (std::size_t size = 0; size <= program.size(); ++size) {
        const std::span<const u8> part(program.data(), size);
        for (const AuditEntry& e : programNumbers(part)) {
            EXPECT_LE(e.marker + 6, size);
            EXPECT_EQ(auditLine(e).find_first_of("\r\n"), std::string::npos);
        }
    }
}

}  // namespace
