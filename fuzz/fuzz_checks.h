// What the fuzz targets require of everything the core produces: display
// lines made only of markers and printable bytes, within the width, and
// line-number look-ups that land on a display line. A failed requirement
// aborts, which libFuzzer and the replay report as a crash.
#pragma once

#include <cstdlib>

#include "basic/listing.h"

namespace fuzz_checks {

inline void require(bool ok) {
    if (!ok) std::abort();
}

// A display line: starts with a marker, holds only markers and printable
// bytes, and its text stays left of the last column.
inline void checkListing(const Listing& listing, int winCols) {
    const SList& list = listing.list;
    const ISList& lineList = listing.lineList;
    const ISList& lineList2 = listing.lineList2;
    for (unsigned i = 0; i < list.size(); ++i) {
        const u8* line = list[i];
        require(line[0] >= 1 && line[0] <= 6);
        int columns = 0;
        for (const u8* p = line; *p != 0; ++p) {
            if (*p <= 8) continue;
            require(*p >= 32 && *p <= 127);
            ++columns;
        }
        require(columns <= winCols - 1);
    }
    // The look-ups the command loop makes land on a display line (or on 0
    // for an empty listing). Checked at both ends only: each walks the chain.
    if (list.size() == 0) {
        require(lineList[0] == 0 && lineList2(0) == 0);
    } else {
        for (unsigned i : {0u, list.size() - 1}) require(lineList[lineList2(i)] < list.size());
        require(lineList[0xFFFFFFFFu] == 0);
    }
}

}  // namespace fuzz_checks
