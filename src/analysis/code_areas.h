// The stretches of memory whose code the viewer traces: the REM lines that
// hold code, the bytes after the program, a USR target elsewhere in the
// program, and the CODE files the program loads. Each is traced from the
// program's literal USR calls that land in it, or from its first byte when
// none does. Where CODE files overlap, a USR call runs the one loaded last
// before it as the program reads.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "analysis/code_flow.h"
#include "analysis/machine_code.h"
#include "formats/program.h"

struct CodeArea {
    // "Line 10 REM: 40 bytes at 23760", "CODE file "game": 6912 bytes at 32768".
    std::string heading;
    u16 origin = 0;
    std::vector<u8> bytes;
    // The program's USR targets in the area, and other places the code is
    // known to run from (a jump or call followed into it); with neither,
    // the code runs from the first byte.
    std::vector<u16> entries;
    std::vector<u16> starts;
    // Where in the program text the code was run from (a USR call's
    // offset): which of overlapping CODE files a jump out of it reaches.
    std::optional<std::size_t> from;

    bool holds(u32 address) const { return address >= origin && address - origin < bytes.size(); }
    TracedCode trace() const { return traceCode(bytes, origin, entries, starts); }
};

// The area of `block` of the program's memory image.
CodeArea areaOf(const Program& program, const CodeBlock& block);

// The area of CODE file `index` of the program.
CodeArea codeFileArea(const Program& program, std::size_t index);

// Every REM that holds code and the bytes after the program, then every
// CODE file the program loads.
std::vector<CodeArea> codeAreas(const Program& program);

// Which of codeAreas(program) (`areas` of them) a call to `address` from
// offset `from` of the program text runs: the REM or the bytes after the
// program that hold it, else the CODE file codeFileAt() finds; none when
// the address is elsewhere (the variables, another part of the program,
// outside both).
std::optional<std::size_t> listedAreaAt(const Program& program, std::span<const CodeArea> areas, u32 address,
                                        std::size_t from);

// The CODE file the processor finds at `address` when it comes there from
// offset `from` of the program text: of the files that hold it, the one
// whose LOAD stands last before `from`, else (the program comes round to
// that LOAD later) the one loaded last; with no `from`, the one loaded last.
std::optional<std::size_t> codeFileAt(const Program& program, u32 address, std::optional<std::size_t> from);

// Where the processor goes at `address`, coming from offset `from` of the
// program text: the area of the program or of a CODE file that holds it (a
// REM body whole, a target elsewhere in the program from there to the
// image's end), or nothing.
std::optional<CodeArea> areaAt(const Program& program, u32 address, std::optional<std::size_t> from = std::nullopt);

// The literal USR targets of the program.
std::vector<u16> usrTargets(const Program& program);
