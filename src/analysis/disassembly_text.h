// The disassembly as rows of text, for the disassembly screen and for
// --print --disassemble: address in decimal and hex, the bytes in hex, the
// instruction, and the bytes as characters (printable ASCII, else '.').
#pragma once

#include <span>
#include <string>
#include <vector>

#include "analysis/disassembler.h"
#include "analysis/machine_code.h"
#include "formats/program.h"

// The row of `in`, whose bytes are `bytes`.
std::string disassemblyRow(const Instruction& in, std::span<const u8> bytes);

// The rows of `block` in `image` (the memory image from PROG at `prog`).
std::vector<std::string> disassemblyRows(std::span<const u8> image, const CodeBlock& block, u16 prog);

// What the block is: "Line 10 REM: 40 bytes at 23760", "After the
// program: ...", "Variables area: ...", "From 24000: ...".
std::string blockHeading(const CodeBlock& block, u16 prog);

// Every REM that holds code and the bytes after the program, each its
// heading then its rows, a blank line between.
std::string disassemblyText(const Program& program);
