// A laid-out listing: display lines and the two line-number indexes, as
// they stand for one width.
#pragma once

#include <span>

#include "basic/decoded.h"
#include "basic/dialect.h"
#include "basic/flags.h"
#include "basic/islist.h"
#include "basic/slist.h"

#include <cstddef>
#include <vector>

struct Listing {
    // Display lines in listing order: marker bytes 1..8 and printable bytes.
    SList list;
    // BASIC line number -> index of the line's first display line.
    ISList lineList;
    // Index of a first display line -> BASIC line number.
    ISList lineList2;
    // For every decoded line, in program order, its first display line.
    std::vector<unsigned> firstLine;
    // For every display line, where its text starts in its BASIC line's
    // text (0 for a first line; continuation lines are indented by six).
    std::vector<u32> lineStart;

    // The position in the program (index of the decoded line) of the BASIC
    // line that display line `line` belongs to; 0 for an empty listing.
    std::size_t programLineOf(unsigned line) const;
};

// Lays the decoded lines out on a console `winCols` columns wide (or, for
// LineBuilder::kNoWrap, one display line per BASIC line): empties `listing`
// and fills it again. The display lines are exactly those the line builder
// makes from the pieces at that width.
void layOut(const DecodedProgram& decoded, int winCols, Listing& listing);

// One decoding pass over the tokenised `basic` with `flags`, laid out at
// `winCols` as layOut() does.
void listProgram(std::span<const u8> basic, const Dialect& dialect, const DisplayFlags& flags, int winCols,
                 Listing& listing);
