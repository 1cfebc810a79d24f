// The machine code a program carries: which REM lines hold code, where
// literal USR calls go, where the lines end, and what the addresses
// outside the program are called.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/disassembly_text.h"
#include "analysis/machine_code.h"
#include "container_helpers.h"
#include "viewer_harness.h"

using harness::basicLine;
using containers::concat;

namespace {

constexpr u8 kRem = 0xEA;
constexpr u8 kRandomize = 0xF9;
constexpr u8 kUsr = 0xC0;
constexpr u8 kVal = 0xB0;

// The digits of `value` and its hidden five-byte integer form.
std::vector<u8> number(unsigned value) {
    std::vector<u8> bytes;
    for (const char c : std::to_string(value)) bytes.push_back(static_cast<u8>(c));
    const std::vector<u8> hidden = {0x0E, 0, 0, static_cast<u8>(value & 0xFF), static_cast<u8>(value >> 8), 0};
    bytes.insert(bytes.end(), hidden.begin(), hidden.end());
    return bytes;
}

std::vector<u8> remLine(unsigned n, const std::vector<u8>& body) {
    return basicLine(n, concat({{kRem}, body, {0x0D}}));
}

std::vector<u8> usrLine(unsigned n, unsigned target) {
    return basicLine(n, concat({{kRandomize, kUsr}, number(target), {0x0D}}));
}

Program programOf(std::vector<u8> basic, u16 prog = kProgFor48K) {
    Program p;
    p.basic = std::move(basic);
    p.prog = prog;
    return p;
}

std::vector<u16> codeRemLines(const Program& p) {
    std::vector<u16> lines;
    for (const CodeBlock& b : codeRems(p)) lines.push_back(b.basicLine);
    return lines;
}

}  // namespace

TEST(CodeRems, ARemHoldsCodeWhenACallLandsInItOrItHoldsWhatNoTypedLineCan) {
    const struct {
        const char* what;
        std::vector<u8> body;
        bool code;
    } cases[] = {
        {"plain comment", {'h', 'e', 'l', 'l', 'o'}, false},
        {"keywords and graphics can be typed", {0xF9, 0xC0, 0x80, 0x90, 0xA4, ' '}, false},
        {"colour codes with their parameter", {0x10, 0x02, 0x11, 0x07, 0x12, 0x01, 0x15, 0x00, 'x'}, false},
        {"empty", {}, false},
        {"a byte below 16", {'a', 0x00, 'b'}, true},
        {"AT cannot be typed", {0x16, 0x01, 0x01}, true},
        {"a colour code with a parameter above 9", {0x10, 0xC9}, true},
        {"a colour code cut off by the line's end", {'a', 0x11}, true},
        {"an ENTER inside the line", {'a', 0x0D, 'b'}, true},
        {"a number marker", {'1', 0x0E, 0, 0, 1, 0, 0}, true},
        {"bytes 24 to 31", {0x1F}, true},
    };
    for (const auto& c : cases) {
        const Program p = programOf(remLine(10, c.body));
        EXPECT_EQ(codeRems(p).size(), c.code ? 1u : 0u) << c.what;
    }
}

TEST(CodeRems, AUsrCallIntoAPlainLookingRemMakesItCodeAndTheBodyEndsBeforeEnter) {
    // PROG 23755: line 10 starts there, its REM body at 23755 + 5.
    const std::vector<u8> rem = remLine(10, {0xC9, 'A', 'B'});
    const Program called = programOf(concat({rem, usrLine(20, 23760)}));
    const std::vector<CodeBlock> found = codeRems(called);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].basicLine, 10);
    EXPECT_EQ(found[0].begin, 5u);
    EXPECT_EQ(found[0].end, 8u);
    // With TR-DOS's PROG the same call lands 112 bytes earlier: outside.
    EXPECT_TRUE(codeRems(programOf(concat({rem, usrLine(20, 23760)}), kProgForTrdos)).empty());
    // A REM inside a string is no REM; a REM after a string is.
    const std::vector<u8> quoted = basicLine(30, {0xF5, '"', kRem, 0x00, '"', 0x0D});
    const std::vector<u8> after = basicLine(40, {0xF5, '"', 'x', '"', ':', kRem, 0x00, 0x0D});
    EXPECT_EQ(codeRemLines(programOf(concat({quoted, after}))), std::vector<u16>{40});
}

TEST(UsrCalls, LiteralCallsAndTheirTargets) {
    const std::vector<u8> val = basicLine(30, {kRandomize, kUsr, kVal, '"', '2', '4', '0', '0', '0', '"', 0x0D});
    const std::vector<u8> stripped = basicLine(40, {kRandomize, kUsr, '1', '5', '6', '1', '9', 0x0D});
    const std::vector<u8> computed = basicLine(50, {kRandomize, kUsr, 'a', 0x0D});
    const std::vector<u8> inString = basicLine(60, {0xF5, '"', kUsr, '1', '"', 0x0D});
    const std::vector<u8> inRem = remLine(70, {kUsr, '1'});
    const std::vector<u8> lying = basicLine(80, concat({{kRandomize, kUsr, '0'}, {0x0E, 0, 0, 0x40, 0x9C, 0}, {0x0D}}));
    const std::vector<UsrCall> calls = usrCalls(concat({usrLine(20, 23760), val, stripped, computed, inString, inRem, lying}));
    const struct {
        u16 line;
        u32 target;
        std::size_t digits;
        bool marker;
    } expected[] = {{20, 23760, 5, true}, {30, 24000, 5, false}, {40, 15619, 5, false}, {80, 40000, 1, true}};
    ASSERT_EQ(calls.size(), std::size(expected));
    for (std::size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].basicLine, expected[i].line);
        EXPECT_EQ(calls[i].target, expected[i].target) << "line " << expected[i].line;
        EXPECT_EQ(calls[i].digits, expected[i].digits) << "line " << expected[i].line;
        EXPECT_EQ(calls[i].marker != 0, expected[i].marker) << "line " << expected[i].line;
    }
}

TEST(UsrCalls, TargetsOutsideTheProgramAreNamed) {
    const struct {
        u32 target;
        const char* name;
    } cases[] = {{0, "ROM"}, {3435, "ROM"}, {15616, "TR-DOS entry 15616"}, {15619, "TR-DOS entry 15619"},
                 {15872, "ROM"}, {16384, "16384"}, {65535, "65535"}, {65536, "no address"}};
    for (const auto& c : cases) EXPECT_EQ(placeName(c.target), c.name) << c.target;
}

TEST(CodeBlocks, TheProgramEndsAtALineTheRomWouldNotRunAndCallsFindTheirBlock) {
    const std::vector<u8> lines = concat({remLine(10, {0x00, 0xC9}), usrLine(20, 23760)});
    const std::vector<u8> tail = {0x40, 0x00, 0x01, 0x00, 0xC9};  // "line 16384": not a line
    Program p = programOf(concat({lines, tail}));
    p.variables = {0x61, 0x00, 0x00, 0x05, 0x00, 0x00, 0x80};
    EXPECT_EQ(endOfLines(p.basic), lines.size());
    ASSERT_TRUE(afterProgram(p));
    EXPECT_EQ(afterProgram(p)->begin, lines.size());
    EXPECT_EQ(variablesArea(p)->begin, p.basic.size());
    const struct {
        u32 target;
        bool inside;
        CodeBlock::Kind kind;
    } cases[] = {
        {23760, true, CodeBlock::Kind::Rem},
        {23755 + static_cast<u32>(lines.size()) + 1, true, CodeBlock::Kind::AfterProgram},
        {23755 + static_cast<u32>(p.basic.size()), true, CodeBlock::Kind::Variables},
        {23755 + 1, true, CodeBlock::Kind::FromAddress},  // inside line 10's number
        {23754, false, CodeBlock::Kind::Rem},
        {23755 + static_cast<u32>(p.basic.size() + p.variables.size()), false, CodeBlock::Kind::Rem},
    };
    for (const auto& c : cases) {
        const std::optional<CodeBlock> block = blockAt(p, c.target);
        ASSERT_EQ(block.has_value(), c.inside) << c.target;
        if (!block) continue;
        EXPECT_EQ(block->kind, c.kind) << c.target;
        EXPECT_EQ(p.prog + block->begin, c.target) << "starts at the target";
    }
}

TEST(DisassemblyText, EveryCodeRemAndTheBytesAfterTheProgramWithTheirHeadings) {
    const std::vector<u8> lines = concat({remLine(10, {0x3E, 0x02, 0xC9}), remLine(20, {'h', 'i'})});
    Program p = programOf(concat({lines, {0xFF, 0x00}}), kProgForTrdos);
    EXPECT_EQ(disassemblyText(p),
              "Line 10 REM: 3 bytes at 23872\n"
              "23872 5d40  3e 02        ld a,002h                         >.\n"
              "23874 5d42  c9           ret                               .\n"
              "\n"
              "After the program: 2 bytes at 23884\n"
              "23884 5d4c  ff           rst 38h ; MASK-INT                .\n"
              "23885 5d4d  00           nop                               .\n"
              "\n" +
                  std::string(kFlowRule) + "\n");
}
