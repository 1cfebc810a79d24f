// A program's BASIC lines as --print writes them without colour: one text
// per BASIC line, with its number. --diff compares these, and the archive
// index hashes them to find versions of a program.
#pragma once

#include <vector>

#include "basic/flags.h"
#include "export/line_diff.h"
#include "formats/program.h"

// Every BASIC line of `program`, listed with `flags` (its dialect the
// program's), unwrapped: the text as printed, its number included.
std::vector<NumberedLine> listedLines(const Program& program, const DisplayFlags& flags);
