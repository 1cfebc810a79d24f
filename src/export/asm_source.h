// The program as assembler source for Debian's pasmo, which assembles it
// back into the same bytes: one org at PROG, every BASIC line as defb with
// its listing in a comment, the code in its REM lines and behind the
// program as instructions with labels (traced from the USR targets), the
// rest as defb and defm, then the variables. Each CODE file the program
// loads is a section of its own, chosen with the PART symbol at the top
// (0, the program, by default).
#pragma once

#include <string>

#include "formats/program.h"

std::string asmSource(const Program& program);
