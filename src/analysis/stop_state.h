// Where a snapshot's machine stopped, in words: the line and statement it
// was executing (PPC, SUBPPC) and the report it gave (ERR_NR), as the
// Spectrum words its reports.
#pragma once

#include <string>

#include "formats/program.h"

// The report with code ERR_NR + 1: "0 OK" for 255, "9 STOP statement" for
// 8, "R Tape loading error" for 26; a code the 48K ROM has no text for by
// its number.
std::string reportText(u8 errNr);

// "20:3" for a program line, "command:1" for the editing line (PPC above
// 65533).
std::string stopPlace(const Program::StopState& stop);

// The title row's addition: "AT 20:3  9 STOP statement" ("AT 20:3" while
// no report is set).
std::string stopTitle(const Program::StopState& stop);

// --print's heading line: "Stopped at 20:3: 9 STOP statement" ("Stopped at
// 20:3, no report").
std::string stopHeading(const Program::StopState& stop);
