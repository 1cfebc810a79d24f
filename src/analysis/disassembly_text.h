// The disassembly as rows of text, for the disassembly screen and for
// --print --disassemble: address in decimal and hex, the bytes in hex, the
// instruction (with the name of the routine or label it goes to), and the
// bytes as characters (printable ASCII, else '.'). A label stands on a row
// of its own.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/code_areas.h"
#include "analysis/code_flow.h"
#include "analysis/machine_code.h"
#include "formats/program.h"

// The row of `line`, whose bytes are `bytes` (those it stands for).
std::string codeRow(const CodeLine& line, std::span<const u8> bytes);

// The rows of traced code whose bytes are `bytes`.
std::vector<std::string> codeRows(const TracedCode& traced, std::span<const u8> bytes);

// The bytes as a hex dump, kHexBytesPerRow a row: address in decimal and
// hex, the bytes, and as characters.
inline constexpr std::size_t kHexBytesPerRow = 8;
std::vector<std::string> hexRows(std::span<const u8> bytes, u16 origin);

// How code is told from data, said below every disassembly.
extern const char* const kFlowRule;

// The disassembly of every code area of a program: every REM that holds
// code, the bytes after the program and the CODE files it loads (in the
// order of codeAreas()), each its heading then its rows, a blank row
// between; then the rule's rows. None at all without code.
struct Disassembly {
    std::vector<std::string> rows;
    // The areas, each traced, and the row of its first traced line.
    std::vector<CodeArea> areas;
    std::vector<TracedCode> traced;
    std::vector<std::size_t> firstRow;

    // The row where the code at `address` of area `area` starts (its
    // label's, when it has one), if a row starts there.
    std::optional<std::size_t> rowAt(std::size_t area, u32 address) const;
};
Disassembly disassemble(const Program& program);

// The rows of disassemble(), each ended by a line end.
std::string disassemblyText(const Program& program);
