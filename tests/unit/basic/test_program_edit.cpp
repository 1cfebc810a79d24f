// A line typed into a program, as the Spectrum's editor enters it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "basic/program_edit.h"
#include "viewer_harness.h"

using harness::basicLine;

namespace {

std::vector<u8> joined(std::initializer_list<std::vector<u8>> parts) {
    std::vector<u8> all;
    for (const auto& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// 10 PRINT 0 (24999 hidden), 20 STOP, 30 STOP.
const std::vector<u8> kLine10 = basicLine(10, {0xF5, '0', 0x0E, 0, 0, 0xA7, 0x61, 0, 0x0D});
const std::vector<u8> kLine20 = basicLine(20, {0xE2, 0x0D});
const std::vector<u8> kLine30 = basicLine(30, {0xE2, 0x0D});
const std::vector<u8> kProgram = joined({kLine10, kLine20, kLine30});
constexpr std::size_t kAt20 = 13;

TEST(EnterLine, ReplacesTheEditedLineKeepingUnchangedNumbers) {
    const EnteredLine entered = enterLine(kProgram, 0, "10 PRINT 0;1");
    EXPECT_EQ(entered.error, "");
    const std::vector<u8> line10 =
        basicLine(10, {0xF5, '0', 0x0E, 0, 0, 0xA7, 0x61, 0, ';', '1', 0x0E, 0, 0, 1, 0, 0, 0x0D});
    EXPECT_EQ(entered.basic, joined({line10, kLine20, kLine30}));
    EXPECT_EQ(entered.offset, 0u);
}

// A line of more than 255 bytes: its length takes both bytes of the field,
// low byte first (REM, 300 characters and ENTER: 302, 012Eh).
TEST(EnterLine, ALongLineGetsItsWholeLength) {
    const EnteredLine entered = enterLine(kProgram, 0, "10 REM " + std::string(300, 'x'));
    EXPECT_EQ(entered.error, "");
    std::vector<u8> line10 = {0, 10, 0x2E, 0x01, 0xEA};
    line10.resize(line10.size() + 300, 'x');
    line10.push_back(0x0D);
    EXPECT_EQ(entered.basic, joined({line10, kLine20, kLine30}));
}

TEST(EnterLine, UnderAnotherNumberAddsTheLineInItsPlace) {
    const EnteredLine entered = enterLine(kProgram, 0, "25 PRINT 0");
    const std::vector<u8> line25 = basicLine(25, {0xF5, '0', 0x0E, 0, 0, 0xA7, 0x61, 0, 0x0D});
    EXPECT_EQ(entered.basic, joined({kLine10, kLine20, line25, kLine30}));
    EXPECT_EQ(entered.offset, kProgram.size() - kLine30.size());
    // A number after the last line's goes behind it; a line of that number
    // is replaced.
    EXPECT_EQ(enterLine(kProgram, 0, "40 STOP").basic, joined({kProgram, basicLine(40, {0xE2, 0x0D})}));
    EXPECT_EQ(enterLine(kProgram, 0, "30 CLS").basic, joined({kLine10, kLine20, basicLine(30, {0xFB, 0x0D})}));
}

TEST(EnterLine, ANumberAloneDeletesItsLine) {
    const EnteredLine entered = enterLine(kProgram, kAt20, "20");
    EXPECT_EQ(entered.basic, joined({kLine10, kLine30}));
    EXPECT_EQ(entered.offset, std::nullopt);
    EXPECT_EQ(enterLine(kProgram, 0, "15").error, "No line 15 to delete");
}

TEST(EnterLine, ReplacesTheEditedOneOfLinesSharingANumber) {
    const std::vector<u8> twice = joined({kLine20, kLine20});
    const EnteredLine entered = enterLine(twice, kLine20.size(), "20 CLS");
    EXPECT_EQ(entered.basic, joined({kLine20, basicLine(20, {0xFB, 0x0D})}));
}

TEST(EnterLine, WantsALineNumberFirst) {
    for (const char* typed : {"PRINT 1", "", "65536 STOP"})
        EXPECT_EQ(enterLine(kProgram, 0, typed).error, "A line starts with its number, 0 to 65535") << typed;
}

// Entered as it was offered, a line keeps its bytes: even one a typed
// line could not be (a length that says more, a hidden number the digits
// do not give, no ENTER). A line stored without its ENTER stays so unless
// its end is changed.
TEST(EnterLine, TheTextAsOfferedChangesNoByte) {
    // 10 PRINT 1 with 5 hidden, and no ENTER: code follows it.
    const std::vector<u8> odd = basicLine(10, {0xF5, '1', 0x0E, 0, 0, 5, 0, 0});
    const std::vector<u8> program = joined({odd, kLine20});
    const EnteredLine same = enterLine(program, 0, "10 PRINT 1", "10 PRINT 1");
    EXPECT_TRUE(same.unchanged);
    EXPECT_EQ(same.basic, program);

    struct Case {
        const char* what;
        const char* typed;
        std::vector<u8> line;
    };
    const Case cases[] = {
        {"the middle changed, the end kept", "10 PRINT 21", basicLine(10, {0xF5, '2', '1', 0x0E, 0, 0, 21, 0, 0})},
        {"the end changed", "10 PRINT 2", basicLine(10, {0xF5, '2', 0x0E, 0, 0, 2, 0, 0, 0x0D})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const EnteredLine entered = enterLine(program, 0, c.typed, "10 PRINT 1");
        EXPECT_FALSE(entered.unchanged);
        EXPECT_EQ(entered.basic, joined({c.line, kLine20}));
    }
}

}  // namespace

