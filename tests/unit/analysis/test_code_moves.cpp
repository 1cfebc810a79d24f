// Machine code that a change moves away from where a literal address of
// the program calls it: named with where it went, and nothing said where
// the code stayed or the address is not the program's.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/code_moves.h"
#include "basic/program_edit.h"
#include "container_helpers.h"

namespace {

Program programOf(const std::vector<u8>& basic) {
    Program p;
    p.basic = basic;
    return p;
}

// Line 10 "GO TO 20: RANDOMIZE USR u: LOAD "x" CODE l" calls the code in
// line 20's REM: u is its first byte, l its second.
std::string loader(const std::string& go, unsigned usr) {
    return "10 GO TO " + go + ": RANDOMIZE USR " + std::to_string(usr) + ": LOAD \"x\" CODE " + std::to_string(usr + 1);
}

TEST(CodeMoves, CallsWhoseCodeMovedAreNamed) {
    // Where the REM's code stands, with five digits in both addresses.
    const std::vector<u8> sized = containers::zmakebasProgram("moves0", loader("20", 10000) + "\n20 REM abcd\n");
    const std::size_t line20 = 4 + sized[2] + sized[3] * 256u;
    const unsigned code = kProgFor48K + static_cast<unsigned>(line20) + 5;
    const std::vector<u8> basic =
        containers::zmakebasProgram("moves", loader("20", code) + "\n20 REM abcd\n30 RANDOMIZE USR 3503\n");
    const Program before = programOf(basic);
    const auto usr = [&](int by) {
        const std::string where = by > 0 ? " bytes before " : by == -1 ? " byte past the start of " : " bytes past the start of ";
        const std::string n = std::to_string(by > 0 ? by : -by);
        return std::vector<std::string>{
            "line 10: USR " + std::to_string(code) + " now points " + n + (by == 1 ? " byte before " : where) +
                "its code (moved to " + std::to_string(code + by) + ")",
            "LOAD \"x\" CODE " + std::to_string(code + 1) + " now points " + n + (by == 1 ? " byte before " : where) +
                "the bytes it loaded over (moved to " + std::to_string(code + 1 + by) + ")"};
    };
    struct Case {
        const char* what;
        std::size_t edited;  // the line entered, by its offset
        std::string typed;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {"the line before the code grew", 0, loader("200", code), usr(1)},
        {"it shrank", 0, loader("2", code), usr(-1)},
        {"a line put in before it", 0, "5 STOP", usr(6)},
        {"a change behind the code", line20, "20 REM abcd: STOP", {}},
        {"the address changed with it", 0, loader("200", code + 1), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const EnteredLine entered = enterLine(basic, c.edited, c.typed);
        ASSERT_EQ(entered.error, "");
        EXPECT_EQ(codeMoves(before, programOf(entered.basic)), c.said);
    }
    // An address in a line's number or length bytes follows nothing.
    const std::vector<u8> head =
        containers::zmakebasProgram("moves1", loader("20", code - 5) + "\n20 REM abcd\n");
    const EnteredLine grown = enterLine(head, 0, loader("200", code - 5));
    ASSERT_EQ(grown.error, "");
    EXPECT_EQ(codeMoves(programOf(head), programOf(grown.basic)), std::vector<std::string>{});
}

}  // namespace
