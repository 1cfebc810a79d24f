// The CODE files a BASIC program loads from its own container: a loader
// says LOAD "name" CODE (on TR-DOS behind RANDOMIZE USR 15619: REM:), and
// the file is the container's code file of that name (on a tape, the next
// code block behind the program, the name empty or the same). It loads at
// the address the LOAD gives, else at its own start. LOAD "name" SCREEN$
// loads a picture the same way, at 16384.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/catalogue.h"
#include "types.h"

// A LOAD "name" CODE [address] or LOAD "name" SCREEN$ statement of a
// program.
struct CodeLoad {
    std::string name;  // as catalogues show names (see shownName)
    std::optional<u16> address;  // SCREEN$: 16384
    bool screen = false;         // LOAD "name" SCREEN$
    std::size_t at = 0;          // the LOAD keyword's offset in the program

    bool operator==(const CodeLoad&) const = default;
};

// The loads in program order.
std::vector<CodeLoad> codeLoads(std::span<const u8> basic);

// Gives every BASIC program of `catalogue` the code files and the
// pictures it loads.
void attachLoadedCode(Catalogue& catalogue);

// Where the LOAD of each of `files` (the program's codeFiles, or its
// screensLoaded with `screens`) stands in its program text now, in program
// order: an edit may have moved it since the files were found, so each is
// looked for again, in turn, by the name its LOAD gave. None for a file
// whose LOAD is no longer there.
std::vector<std::optional<std::size_t>> loadPlaces(const Program& program, bool screens);
