// A laid-out listing: display lines and the two line-number indexes, as
// they stand for one width.
#pragma once

#include <span>

#include "basic/decoded.h"
#include "basic/flags.h"
#include "basic/islist.h"
#include "basic/slist.h"

struct Listing {
    // Display lines in listing order: marker bytes 1..8 and printable bytes.
    SList list;
    // BASIC line number -> index of the line's first display line.
    ISList lineList;
    // Index of a first display line -> BASIC line number.
    ISList lineList2;
};

// Lays the decoded lines out on a console `winCols` columns wide (or, for
// LineBuilder::kNoWrap, one display line per BASIC line): empties `listing`
// and fills it again. The display lines are exactly those the line builder
// makes from the pieces at that width.
void layOut(const DecodedProgram& decoded, int winCols, Listing& listing);

// One decoding pass over the tokenised `basic` with `flags`, laid out at
// `winCols` as layOut() does.
void listProgram(std::span<const u8> basic, const DisplayFlags& flags, int winCols, Listing& listing);
