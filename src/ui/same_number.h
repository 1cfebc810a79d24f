// Lines that share a number. Protected loaders number several lines 0, or
// give two lines the same number; the viewer then tells which of them a
// go-to, a find or a jump has reached.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "basic/decoded.h"

namespace ui {

using ProgramLines = std::vector<DecodedProgram::Line>;

// Where a go-to with `number` goes, by the line's place in the program: the
// first line numbered `number` or, with none, the first with the least
// number above it. `after`, a line numbered so that a go-to reached before,
// makes it the next such line instead, round to the first. None when every
// number is below `number`.
std::optional<std::size_t> goToPlace(const ProgramLines& lines, unsigned number,
                                     std::optional<std::size_t> after = std::nullopt);

// "line 10 (2nd of 3)" when other lines have the number of line `place`;
// empty when its number is its own.
std::string whichOfSame(const ProgramLines& lines, std::size_t place);

// `notice` with `which` behind it after "; ", or, when the notice is
// empty, `lead` then `which` ("At " "line 0 (2nd of 3)").
std::string withWhich(std::string notice, const std::string& which, const std::string& lead);

// "1st", "2nd", "3rd", "4th", ..., "11th", "21st".
std::string ordinal(std::size_t n);

}  // namespace ui
