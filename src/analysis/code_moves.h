// Machine code that a change of the program moves away from where the
// program calls it. A literal USR (USR 24232, USR VAL "24232") or a LOAD
// "x" CODE address into the program's own bytes (a REM that holds code,
// the bytes behind the lines, the variables) names a fixed address: when
// renumbering or an edit makes the lines before that code longer or
// shorter, the code moves and the address stays, and the call misses.
#pragma once

#include <string>
#include <vector>

#include "formats/program.h"

// What moved between `before` and `after` (the same program changed),
// each "line N: USR 24232 now points 4 bytes before its code (moved to
// 24236)", without a line end.
std::vector<std::string> codeMoves(const Program& before, const Program& after);
