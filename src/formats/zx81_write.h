// A ZX81 program written as a .p file, as the ZX81's SAVE writes it: its
// memory from 16393 up to E_LINE. A program read from a ZX81 file keeps
// the system variables and display file it came with; the pointers among
// them move to where the program, display file and variables now stand,
// and NXTLIN points at the autostart line (at the display file when there
// is none, so that loading stops). Any other program gets the system
// variables of a freshly started ZX81 and a collapsed display file.
#pragma once

#include <string>
#include <string>
#include <vector>

#include "formats/program.h"
#include "types.h"

std::vector<u8> zx81FileOf(const Program& program);

// Why zx81FileOf cannot hold `program`, or empty: its program, display
// file and variables would reach past the ZX81's 64K of addresses, where
// the system variables that point at them cannot follow.
std::string zx81FileRefusal(const Program& program);
