// A program as text that Debian's zmakebas turns back into the same
// tokenised bytes: a "#" line with the command that rebuilds it, then one
// line per BASIC line, its number, a space and its content with keywords
// as zmakebas spells them, numbers by their digits only (zmakebas makes
// the five hidden bytes again) and every byte a typed line could not hold
// as one of its escapes.
//
// What zmakebas cannot make again comes back as warnings naming the line:
// a hidden number whose value differs from its digits (the digits are
// kept), a number with no digits, hidden bytes zmakebas makes otherwise
// by its own arithmetic and its own idea of where a number stands (see
// zmakebas_number_check.h), a line that does not end with ENTER or whose
// length runs past the end, bytes behind the last line, and line numbers
// it does not take (above 9999, or not above the one before).
// zmakebas makes a tape, which loads the program at PROG 23755: a program
// that stood elsewhere (23867 with TR-DOS) moves, and a literal USR call
// into it (USR n, USR VAL "n") no longer lands where it did.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/program.h"
#include "types.h"

struct ZmakebasText {
    std::string text;
    std::vector<std::string> warnings;  // each "line N: ...", no line end
};

// `name` is the program's name as the catalogue shows it (blanks at the end
// are dropped); `startLine` its autostart line, none when empty.
ZmakebasText zmakebasProgram(std::span<const u8> program, std::string_view name, std::optional<u16> startLine);

// The same for a program as a container gives it: `name` as above, its
// autostart line, and a warning for each literal USR call into the
// program when its PROG is not the tape's.
ZmakebasText zmakebasProgram(const Program& program, std::string_view name);

// The BASIC line starting at `offset` of `program` as zmakebas text: its
// number, a space and its content, as the program's text has it.
std::string zmakebasLine(std::span<const u8> program, std::size_t offset);

// The "#" line that says how to rebuild the program, with its line end.
std::string zmakebasCommand(std::string_view name, std::optional<u16> startLine);
