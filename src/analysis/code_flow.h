// Machine code as the processor runs it: from its entry points, the flow
// goes on to the next instruction and to the targets of jumps, calls and
// restarts, a conditional branch both ways. A path ends at an
// unconditional jump, at ret, reti and retn, at an indirect jump (jp (hl),
// jp (ix), jp (iy): where it goes is not in the bytes), at rst 0 and
// rst 8 (which do not come back), at the end of the bytes, at bytes that
// are no instruction, and where it runs into an instruction already
// decoded from another start. The byte behind rst 8 (the error code) and
// the calculator's literals behind rst 28h, up to its end-calc, are data.
// What no path reaches is data.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/disassembler.h"
#include "types.h"

// One row of traced code: a label, an instruction, or data.
struct CodeLine {
    enum class Kind { Label, Code, Bytes, Text };
    Kind kind = Kind::Code;
    std::size_t offset = 0;  // into the bytes
    std::size_t size = 0;    // bytes it stands for (0 for a label)
    u16 address = 0;
    // The label's name; the instruction as the disassembler writes it;
    // "defb 041h,042h"; "defm \"text\"".
    std::string text;
    // Where a jump, call or restart goes, and its name when it has one (a
    // label of these bytes, or a routine of the ROM).
    std::optional<u16> target;
    std::string targetName;
    // The name is a label of these bytes.
    bool targetLabelled = false;
};

struct TracedCode {
    u16 origin = 0;
    std::vector<CodeLine> lines;
    // The addresses that got labels, in order.
    std::vector<u16> labels;
};

// Traces `bytes`, the first at `origin`, from `entries` (the program's
// USR targets) and `starts` (other places code is known to run from);
// addresses outside the bytes are left out; with neither, from the first
// byte. Then lays out the rows. Entry points and the targets that start an
// instruction get labels: "usr23760" for an entry point, "l5cd0" for the
// others.
TracedCode traceCode(std::span<const u8> bytes, u16 origin, std::span<const u16> entries,
                     std::span<const u16> starts = {});

// The name of label at `address`: "usr23760" for an entry point, else
// "l5cd0".
std::string labelName(u16 address, bool entry);
