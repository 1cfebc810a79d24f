// The disassembler against Debian's z80dasm (-u: undocumented forms shown)
// on the same bytes and origin, instruction for instruction: every opcode
// of every table (unprefixed, CB, ED, DD, FD, DDCB, FDCB), illegal and cut
// sequences, and code of the kind hidden in REM lines. Only notation is
// normalised: z80dasm writes a relative jump's target as "$+n" from the
// instruction, this disassembler as the address reached.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "analysis/code_flow.h"
#include "analysis/disassembler.h"
#include "container_helpers.h"

namespace {

struct Row {
    unsigned address;
    unsigned size;
    std::string text;
    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& r) {
    return out << r.address << " (" << r.size << " bytes) " << r.text;
}

std::string capture(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    pclose(pipe);
    return out;
}

// z80dasm -a -t writes "\tTEXT\t\t;ADDR\tHEX HEX \tCHARS"; a remark after
// the text (";illegal sequence") is not part of it.
std::vector<Row> z80dasmRows(const std::vector<u8>& bytes, unsigned origin) {
    containers::needTool("z80dasm");
    const std::string path = containers::writeFile("z80dasm.bin", bytes);
    const std::string out = capture("z80dasm -u -a -t -g " + std::to_string(origin) + " " + path + " 2>/dev/null");
    static const std::regex line(R"(^\t([^;\t]*[^;\t ])[^;]*(?:;[^\t]*)?\t*;([0-9a-f]{4})\t((?:[0-9a-f]{2} )+))");
    static const std::regex relative(R"(\$([+-][0-9]+))");
    std::vector<Row> rows;
    std::istringstream in(out);
    for (std::string text; std::getline(in, text);) {
        std::smatch m;
        if (!std::regex_search(text, m, line)) continue;
        Row row{static_cast<unsigned>(std::stoul(m[2], nullptr, 16)), static_cast<unsigned>(m[3].length() / 3), m[1]};
        std::smatch jump;
        if (std::regex_search(row.text, jump, relative)) {
            char target[8];
            std::snprintf(target, sizeof target, "0%04xh", (row.address + std::stoi(jump[1])) & 0xFFFF);
            row.text = jump.prefix().str() + target + jump.suffix().str();
        }
        rows.push_back(row);
    }
    return rows;
}

std::vector<Row> ownRows(const std::vector<u8>& bytes, unsigned origin) {
    std::vector<Row> rows;
    for (const Instruction& in : disassemble(bytes, static_cast<u16>(origin)))
        rows.push_back({in.address, in.size, std::string(in.mnemonic())});
    return rows;
}

void expectAgreement(const char* what, const std::vector<u8>& bytes, unsigned origin) {
    SCOPED_TRACE(what);
    const std::vector<Row> theirs = z80dasmRows(bytes, origin);
    ASSERT_FALSE(theirs.empty()) << "z80dasm gave nothing: is it installed?";
    const std::vector<Row> ours = ownRows(bytes, origin);
    ASSERT_EQ(ours.size(), theirs.size());
    for (std::size_t i = 0; i < ours.size(); ++i) ASSERT_EQ(ours[i], theirs[i]) << "instruction " << i;
}

// Every opcode behind `prefix`, each followed by `operands` so that the
// instruction is whole (what it does not take is decoded on its own).
std::vector<u8> everyOpcode(std::vector<u8> prefix, std::vector<u8> operands, bool opcodeLast = false) {
    std::vector<u8> bytes;
    for (unsigned op = 0; op < 256; ++op) {
        bytes.insert(bytes.end(), prefix.begin(), prefix.end());
        if (!opcodeLast) bytes.push_back(static_cast<u8>(op));
        bytes.insert(bytes.end(), operands.begin(), operands.end());
        if (opcodeLast) bytes.push_back(static_cast<u8>(op));
        bytes.insert(bytes.end(), 4, 0);  // nops: the next opcode starts afresh
    }
    return bytes;
}

}  // namespace

TEST(Disassembler, AgreesWithZ80dasmOnEveryOpcodeTable) {
    const struct {
        const char* what;
        std::vector<u8> bytes;
        unsigned origin;
    } cases[] = {
        {"unprefixed", everyOpcode({}, {0x05, 0x40}), 23867},
        {"CB", everyOpcode({0xCB}, {}), 23755},
        {"ED", everyOpcode({0xED}, {0x34, 0x12}), 32768},
        {"DD", everyOpcode({0xDD}, {0x85, 0x40, 0x07}), 40000},
        {"FD", everyOpcode({0xFD}, {0x05, 0xC0, 0x07}), 24000},
        {"DDCB", everyOpcode({0xDD, 0xCB}, {0x7F}, true), 23760},
        {"FDCB", everyOpcode({0xFD, 0xCB}, {0x80}, true), 23760},
        // Relative jumps both ways, across the top of memory.
        {"jumps", {0x18, 0x80, 0x10, 0x7F, 0x20, 0xFE, 0x38, 0x00, 0x28, 0x10}, 65500},
        // Prefixes that prefix nothing, doubled prefixes.
        {"illegal", {0xDD, 0xDD, 0x21, 0x00, 0x40, 0xFD, 0xED, 0x44, 0xED, 0x77, 0xED, 0x4C, 0xDD, 0x00}, 23867},
    };
    for (const auto& c : cases) expectAgreement(c.what, c.bytes, c.origin);
}

TEST(Disassembler, AgreesWithZ80dasmOnCodeOfTheKindHiddenInRemLines) {
    const struct {
        const char* what;
        std::vector<u8> bytes;
    } cases[] = {
        // A border flasher: ld a,n / out (254),a / djnz / ret.
        {"border", {0x3E, 0x02, 0xD3, 0xFE, 0x06, 0x00, 0x10, 0xFE, 0x3C, 0xE6, 0x07, 0x18, 0xF5, 0xC9}},
        // A block copy into the screen, then a call into the ROM.
        {"copy", {0x21, 0x00, 0xC0, 0x11, 0x00, 0x40, 0x01, 0x00, 0x1B, 0xED, 0xB0, 0xCD, 0x9E, 0x0D, 0xFB, 0xC9}},
        // Index registers on the system variables, and a TR-DOS call.
        {"index", {0xFD, 0x36, 0x31, 0x02, 0xFD, 0xCB, 0x01, 0xAE, 0xDD, 0x21, 0x3D, 0x5C, 0xDD, 0x7E, 0xFE,
                   0x0E, 0x05, 0xCD, 0x13, 0x3D, 0xC3, 0x03, 0x3D}},
        // Cut off in the middle of an instruction.
        {"cut", {0x3E, 0x01, 0xDD, 0x36, 0x05}},
    };
    for (const auto& c : cases) expectAgreement(c.what, c.bytes, 23760);
}

// What a row says where z80dasm is not the reference: the address reached
// by a relative jump, and the end of the bytes.
TEST(Disassembler, RelativeJumpsNameTheAddressAndCutInstructionsAreBytes) {
    const struct {
        std::vector<u8> bytes;
        unsigned origin;
        const char* text;
        unsigned size;
    } cases[] = {
        {{0x18, 0xFE}, 23760, "jr 05cd0h", 2},
        {{0x10, 0x80}, 0x8000, "djnz 07f82h", 2},
        {{0x38, 0x7F}, 0xFFF0, "jr c,00071h", 2},
        {{0xCD, 0x00}, 0, "defb 0cdh,000h", 2},
        {{0xDD}, 0, "defb 0ddh", 1},
        {{0xFD, 0xCB, 0x01}, 0, "defb 0fdh,0cbh,001h", 3},
        {{0xED, 0x4E, 0x00}, 0, "defb 0edh", 1},
    };
    for (const auto& c : cases) {
        const Instruction in = decodeInstruction(c.bytes, 0, static_cast<u16>(c.origin));
        EXPECT_EQ(in.mnemonic(), c.text);
        EXPECT_EQ(in.size, c.size) << c.text;
    }
}

// Traced code: from each entry point, the instructions the trace shows
// one after another are the ones z80dasm gives when it starts there (text
// before the code, a table behind it and the calculator's bytes aside).
TEST(Disassembler, TracedRowsFromEachEntryAgreeWithZ80dasmStartedThere) {
    const std::vector<u8> bytes = {
        'L', 'o', 'a', 'd', 'e', 'r', ' ', 'P', 'V',                   // text before the code
        0x21, 0x00, 0x40, 0x11, 0x01, 0x40, 0x01, 0xFF, 0x17, 0x36, 0x00,  // entry 1: clear the screen
        0xED, 0xB0, 0x06, 0x08, 0xC5, 0xCD, 0x6B, 0x0D, 0xC1, 0x10, 0xF9,
        0x3A, 0x08, 0x5C, 0xFE, 0x20, 0x28, 0x03, 0xC3, 0x03, 0x3D, 0xC9,
        0xFF, 0x01, 0x02, 0x03,                                      // a table
        0xDD, 0x21, 0x00, 0x80, 0x11, 0x00, 0x1B, 0x3E, 0xFF, 0x37,  // entry 2: load bytes
        0xCD, 0x56, 0x05, 0xD0, 0xFD, 0xCB, 0x01, 0xAE, 0xEF, 0xA1, 0x38, 0xC9,
    };
    const unsigned origin = 23760;
    const std::vector<u16> entries = {static_cast<u16>(origin + 9), static_cast<u16>(origin + 46)};
    const TracedCode traced = traceCode(bytes, static_cast<u16>(origin), entries);
    for (const u16 entry : entries) {
        SCOPED_TRACE(entry);
        std::vector<Row> ours;
        std::size_t i = 0;
        while (i < traced.lines.size() && traced.lines[i].address != entry) ++i;
        for (; i < traced.lines.size() && traced.lines[i].kind != CodeLine::Kind::Bytes; ++i) {
            const CodeLine& line = traced.lines[i];
            if (line.kind == CodeLine::Kind::Code)
                ours.push_back({line.address, static_cast<unsigned>(line.size), line.text});
        }
        ASSERT_GT(ours.size(), 5u);
        const std::vector<u8> from(bytes.begin() + (entry - origin), bytes.end());
        const std::vector<Row> theirs = z80dasmRows(from, entry);
        ASSERT_GE(theirs.size(), ours.size()) << "z80dasm gave too little: is it installed?";
        for (std::size_t k = 0; k < ours.size(); ++k) ASSERT_EQ(ours[k], theirs[k]) << "instruction " << k;
    }
}
