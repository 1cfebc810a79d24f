// Renumbering a program: every line gets START, START+STEP, ... in program
// order, and every literal line-number reference (GO TO, GO SUB, RUN,
// RESTORE, LIST, LLIST, SAVE ... LINE; digits with their hidden number, or
// VAL "n") and the autostart line follow their line. A target no line has
// goes to the line the machine would get to (the first numbered above it),
// with a warning; a computed target is left as it is, with a warning.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "basic/dialect.h"
#include "formats/program.h"
#include "types.h"

struct RenumberSteps {
    u16 start = 10;
    u16 step = 10;
};

struct Renumbered {
    // Empty when the program cannot be renumbered so; then the rest is unset.
    std::string error;
    std::vector<u8> basic;
    // The autostart line moved with its line.
    std::optional<u16> autostart;
    // Each "line N: ..." (N the line's new number), no line end.
    std::vector<std::string> warnings;
};

// The highest line number the Spectrum takes as typed.
inline constexpr unsigned kHighestTypedLine = 9999;

// "START" or "START,STEP": START from 0 and STEP from 1, both up to 9999
// (a missing STEP is 10); nothing at all is 10,10; none for anything else.
std::optional<RenumberSteps> parseRenumberSteps(std::string_view text);

// `program` (tokenised BASIC) renumbered by `steps`; `autostart` is its
// autostart line, if any. Refused when the last line's number would pass
// 9999.
Renumbered renumberProgram(std::span<const u8> program, std::optional<u16> autostart, RenumberSteps steps,
                           const Dialect& d = spectrum48());

// Why `program` is not renumbered whatever the steps (its BASIC's
// numbers cannot be moved); empty when it may be.
std::string_view renumberRefusal(const Program& program);

// `program` with its BASIC and autostart line renumbered; the warnings go
// to `warnings`, machine code a literal USR or LOAD CODE address now
// misses among them (analysis/code_moves.h). Returns the error, or an
// empty string.
std::string renumber(Program& program, RenumberSteps steps, std::vector<std::string>& warnings);
