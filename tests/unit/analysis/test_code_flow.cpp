// Tracing code from its entry points: what is code and what is data, by
// the flow rule (a table of cases), labels, the names of ROM routines, and
// a REM with text before its code entered at two places.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analysis/code_areas.h"
#include "analysis/code_flow.h"
#include "analysis/disassembly_text.h"
#include "container_helpers.h"
#include "viewer_harness.h"

using containers::concat;
using harness::basicLine;

namespace {

// What each byte became: 'c' an instruction's first byte, '-' the rest of
// it, 'd' data.
std::string byteMap(const TracedCode& traced) {
    std::string map;
    for (const CodeLine& line : traced.lines) {
        if (line.kind == CodeLine::Kind::Label) continue;
        if (line.kind == CodeLine::Kind::Code) map += 'c' + std::string(line.size - 1, '-');
        else map += std::string(line.size, 'd');
    }
    return map;
}

std::vector<u8> number(unsigned value) {
    std::vector<u8> bytes;
    for (const char c : std::to_string(value)) bytes.push_back(static_cast<u8>(c));
    return concat({bytes, {0x0E, 0, 0, static_cast<u8>(value & 0xFF), static_cast<u8>(value >> 8), 0}});
}

}  // namespace

TEST(CodeFlow, TheRuleTellsCodeFromData) {
    const struct {
        const char* what;
        std::vector<u8> bytes;
        const char* map;
        std::vector<u16> entries = {0x8000};
    } cases[] = {
        {"ret ends a path", {0xC9, 0x41, 0x42}, "cdd"},
        {"a conditional relative jump goes both ways", {0x20, 0x01, 0xC9, 0xC9}, "c-cc"},
        {"an unconditional one only there", {0x18, 0x01, 0xC9, 0xC9}, "c-dc"},
        {"a loop onto itself ends", {0x10, 0xFE, 0xC9}, "c-c"},
        {"jp over data", {0xC3, 0x05, 0x80, 0x41, 0x42, 0xC9}, "c--ddc"},
        {"jp cc both ways", {0xCA, 0x04, 0x80, 0x00, 0xC9}, "c--cc"},
        {"call, then the next instruction", {0xCD, 0x05, 0x80, 0xC9, 0x00, 0xC9}, "c--cdc"},
        {"ret cc goes on", {0xC8, 0xC9, 0x00}, "ccd"},
        {"jp (hl) ends a path", {0xE9, 0x00}, "cd"},
        {"jp (ix) ends a path", {0xDD, 0xE9, 0x00}, "c-d"},
        {"jp (iy) ends a path", {0xFD, 0xE9, 0x00}, "c-d"},
        {"reti ends a path", {0xED, 0x4D, 0x00}, "c-d"},
        {"retn ends a path", {0xED, 0x45, 0x00}, "c-d"},
        {"rst 0 does not come back", {0xC7, 0x00}, "cd"},
        {"rst 8 and its error code", {0xCF, 0x0A, 0x00}, "cdd"},
        {"rst 10h comes back", {0xD7, 0xC9}, "cc"},
        {"rst 28h: the calculator's bytes to end-calc", {0xEF, 0x02, 0x38, 0xC9}, "cddc"},
        {"rst 28h: a literal holding 38h", {0xEF, 0x34, 0x40, 0xB0, 0x38, 0x38, 0x38, 0xC9}, "cddddddc"},
        {"rst 28h without end-calc ends a path", {0xEF, 0x02, 0xA1}, "cdd"},
        {"an instruction cut by the end is data", {0x3E, 0x01, 0x3E}, "c-d"},
        {"bytes that are no instruction end a path", {0xED, 0x00, 0xC9}, "ddd"},
        {"a jump into an instruction stops there", {0x21, 0xC9, 0x00, 0x18, 0xFC}, "c--c-"},
        {"code running into data", {0x3E, 0x01, 0x18, 0x02, 'H', 'I', 0xC9}, "c-c-ddc"},
        {"two entry points", {0xC9, 0x41, 0x42, 0xC9}, "cddc", {0x8000, 0x8003}},
        {"an entry outside the bytes is left out", {0xC9, 0x00}, "dd", {0x7000}},
        {"no entry: from the first byte", {0x00, 0xC9, 0x00}, "ccd", {}},
        {"a jump out of the bytes", {0xC3, 0x00, 0x90, 0x00}, "c--d"},
    };
    for (const auto& c : cases) {
        const TracedCode traced = traceCode(c.bytes, 0x8000, c.entries);
        EXPECT_EQ(byteMap(traced), c.map) << c.what;
    }
}

TEST(CodeFlow, EntriesAndTargetsGetLabelsAndRomRoutinesTheirNames) {
    // ld a,2 / call BORDER / call 8009h / jr 8000h / ret / call CLS /
    // call LD-BYTES / call SA-BYTES / call BEEPER / call 3D13h / ret
    const std::vector<u8> bytes = {0x3E, 0x02, 0xCD, 0x94, 0x22, 0xCD, 0x0A, 0x80, 0xC9, 0x00, 0xCD, 0x6B, 0x0D,
                                   0xCD, 0x56, 0x05, 0xCD, 0xC2, 0x04, 0xCD, 0xB5, 0x03, 0xCD, 0x13, 0x3D, 0x18,
                                   0xE5, 0xCD, 0x00, 0x90};
    const TracedCode traced = traceCode(bytes, 0x8000, std::vector<u16>{0x8000});
    std::vector<std::string> named;
    for (const CodeLine& line : traced.lines)
        if (line.target) named.push_back(line.text + " -> " + line.targetName);
    const std::vector<std::string> expected = {
        "call 02294h -> BORDER",
        "call 0800ah -> l800a",
        "call 00d6bh -> CLS",
        "call 00556h -> LD-BYTES",
        "call 004c2h -> SA-BYTES",
        "call 003b5h -> BEEPER",
        "call 03d13h -> TR-DOS command entry",
        "jr 08000h -> usr32768",
    };
    EXPECT_EQ(named, expected);
    EXPECT_EQ(traced.labels, (std::vector<u16>{0x8000, 0x800A}));
    EXPECT_EQ(traced.lines[0].kind, CodeLine::Kind::Label);
    EXPECT_EQ(traced.lines[0].text, "usr32768");
}

TEST(CodeFlow, ARemWithTextBeforeItsCodeIsTracedFromBothEntryPoints) {
    // 10 REM Loader PV'1991 + code; 20 RANDOMIZE USR 23774 (the code
    // behind the text) and USR VAL "23780" (a second way in).
    const std::vector<u8> text = {'L', 'o', 'a', 'd', 'e', 'r', ' ', 'P', 'V', '\'', '1', '9', '9', '1'};
    const std::vector<u8> code = {0x3E, 0x02, 0xCD, 0x94, 0x22, 0xC9,  // 23774: ld a,2 / call BORDER / ret
                                  0xAF, 0xD3, 0xFE, 0xC9, 0x80};        // 23780: xor a / out (254),a / ret; data
    Program p;
    p.basic = concat({basicLine(10, concat({{0xEA}, text, code, {0x0D}})),
                      basicLine(20, concat({{0xF9, 0xC0}, number(23774), {':', 0xF9, 0xC0, 0xB0}, {'"'},
                                            {'2', '3', '7', '8', '0'}, {'"', 0x0D}}))});
    const std::vector<CodeArea> areas = codeAreas(p);
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_EQ(areas[0].entries, (std::vector<u16>{23774, 23780}));
    const TracedCode traced = areas[0].trace();
    EXPECT_EQ(byteMap(traced), "dddddddddddddd" "c-c--c" "cc-cd");
    EXPECT_EQ(codeRows(traced, areas[0].bytes),
              (std::vector<std::string>{
                  "23760 5cd0  4c 6f 61 64  defm \"Loader PV'1991\"             Load",
                  "            usr23774:",
                  "23774 5cde  3e 02        ld a,002h                         >.",
                  "23776 5ce0  cd 94 22     call 02294h ; BORDER              ..\"",
                  "23779 5ce3  c9           ret                               .",
                  "            usr23780:",
                  "23780 5ce4  af           xor a                             .",
                  "23781 5ce5  d3 fe        out (0feh),a                      ..",
                  "23783 5ce7  c9           ret                               .",
                  "23784 5ce8  80           defb 080h                         .",
              }));
}
