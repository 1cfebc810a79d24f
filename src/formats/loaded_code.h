// The CODE files a BASIC program loads from its own container: a loader
// says LOAD "name" CODE (on TR-DOS behind RANDOMIZE USR 15619: REM:), and
// the file is the container's code file of that name (on a tape, the next
// code block behind the program, the name empty or the same). It loads at
// the address the LOAD gives, else at its own start.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/catalogue.h"
#include "types.h"

// A LOAD "name" CODE [address] statement of a program.
struct CodeLoad {
    std::string name;  // as catalogues show names (see shownName)
    std::optional<u16> address;

    bool operator==(const CodeLoad&) const = default;
};

std::vector<CodeLoad> codeLoads(std::span<const u8> basic);

// Gives every BASIC program of `catalogue` the code files it loads.
void attachLoadedCode(Catalogue& catalogue);
