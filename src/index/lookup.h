// What the viewer asks an index about the program it shows: the other
// places that hold the same program, and its versions.
#pragma once

#include <string>
#include <vector>

#include "formats/program.h"
#include "index/answers.h"

namespace archive {

struct IndexFinds {
    std::vector<Place> copies;
    // Each with the share of its lines found in its group's first member.
    std::vector<GroupMember> versions;

    bool empty() const { return copies.empty() && versions.empty(); }
};

// `program` in the index at `db`, opened to be read; the program's own
// place (its file, entry `ownNumber`) is left out. DatabaseError when the
// index cannot be read.
IndexFinds findInIndex(const std::string& db, const Program& program, int ownNumber);

// "3 copies, 2 versions in the index".
std::string findsNotice(const IndexFinds& finds);

}  // namespace archive
