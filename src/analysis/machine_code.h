// The machine code a BASIC program carries: where its lines sit in memory,
// which REM lines hold code, where its literal USR calls go, and the
// blocks of bytes that can be disassembled.
//
// A REM holds code when a USR call of the program lands in its body, or
// when its body holds a byte that no line typed on a Spectrum can hold
// there: a control code (0-31) other than the colour codes 16-21 with a
// parameter from 0 to 9, or an ENTER before the line's end.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/program.h"
#include "types.h"

// A BASIC line as it stands in the program bytes.
struct LineSpan {
    u16 number;
    std::size_t begin;      // its first byte (the line number)
    std::size_t bodyBegin;  // behind the length
    std::size_t bodyEnd;    // one past its last byte
};

// The lines as the listing reads them: every line to the end of the
// bytes, a length that runs past the end cut there.
std::vector<LineSpan> programLines(std::span<const u8> basic, const Dialect& dialect = spectrum48());

// The highest number a line of the machine's program has: the ROM stops
// at a line numbered above it.
inline constexpr u16 kLastLineNumber = 16383;

// Where the lines the Spectrum would run end: at the first line numbered
// above 16383 (the ROM stops there) or whose length runs past the end.
// The bytes from there to the end of the program text follow the program.
std::size_t endOfLines(std::span<const u8> basic, const Dialect& dialect = spectrum48());

// A literal USR call: `USR n`, or `USR VAL "n"`.
struct UsrCall {
    std::size_t lineIndex;  // the line in program order
    u16 basicLine;
    std::size_t at;          // the USR keyword's offset in the program
    std::size_t marker;      // its number's marker, or 0 for USR VAL "n"
    std::size_t digits;      // characters of the number as the line shows them
    u32 target;              // the address called (above 65535: none)
};

std::vector<UsrCall> usrCalls(std::span<const u8> basic, const Dialect& dialect = spectrum48());

// A block of bytes to disassemble, as offsets into the program's memory
// image (the program text, then the variables area).
struct CodeBlock {
    enum class Kind { Rem, AfterProgram, Variables, FromAddress };
    Kind kind;
    std::size_t begin;
    std::size_t end;
    u16 basicLine = 0;      // for a REM: its line
    std::size_t lineIndex = 0;
};

// The REM bodies that hold code, in program order.
std::vector<CodeBlock> codeRems(const Program& program);

// The REM body of the line at `lineIndex`, when the line has a REM.
std::optional<CodeBlock> remBody(std::span<const u8> basic, std::size_t lineIndex,
                                 const Dialect& dialect = spectrum48());

// The bytes behind the last line, and the variables area; none when empty.
std::optional<CodeBlock> afterProgram(const Program& program);
std::optional<CodeBlock> variablesArea(const Program& program);

// The program text followed by its variables, as they lie in memory from PROG.
std::vector<u8> memoryImage(const Program& program);

// Where a USR call to `target` lands: inside the program's memory image
// (then the block that holds it: a REM body, the bytes after the program,
// the variables, or from the target to the image's end), or nothing.
std::optional<CodeBlock> blockAt(const Program& program, u32 target);

// What the block is: "Line 10 REM: 40 bytes at 23760", "After the
// program: ...", "Variables area: ...", "From 24000: ...".
std::string blockHeading(const CodeBlock& block, u16 prog);

// A name for an address outside the program: "ROM", "TR-DOS entry 15619",
// or the address.
std::string placeName(u32 target);
