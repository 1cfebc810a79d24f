// Which programs of a container the command line means: the one PROGRAM
// names, or every BASIC program when none is named.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "formats/catalogue.h"

struct Choice {
    // Entries in catalogue order; empty when `error` says why.
    std::vector<std::size_t> entries;
    std::string error;
};

// `shownFile` is the file's name as messages show it. Without a PROGRAM:
// the BASIC programs not deleted, else the deleted ones (they can still be
// read), else an error. With one: what it selects, or an error.
Choice chooseProgram(const Catalogue& catalogue, const std::optional<std::string>& program,
                     const std::string& shownFile);

// The line that stands before each program when several are printed:
// "== N NAME ==" with N the catalogue row and the name without its padding
// ("== N FILE: NAME ==" for an entry from one of an archive's files).
std::string programHeading(const Catalogue& catalogue, std::size_t entry);
