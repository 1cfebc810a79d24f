// Whether zmakebas gives a line its hidden numbers back: it finds numbers
// in the written text by its own rules and makes their five bytes by its
// own arithmetic, so a line whose digits show the stored value can still
// come back with other bytes (.5 is 7F 7F FF FF FF from the ROM, 80 00 00
// 00 00 from zmakebas), a hidden number where the line has none ("st35"
// holds 5 for it) or none where the line has one.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "basic/audit.h"
#include "types.h"

namespace zmb {

// A hidden number of the line and where its marker stands in the text.
struct PlacedNumber {
    std::size_t at;  // the offset in the line's text the marker falls on
    const AuditEntry* entry;
    // What the listing's reading of the digits says is lost ("differs from
    // its digits", "has no digits before it"); empty when nothing is.
    std::string lost;
};

// Adds a warning "line N: ..." for each number zmakebas would make other
// than the line has: stored bytes it makes otherwise, a number it does not
// find where the marker stands, one it finds where the line has none, and
// one it cannot store at all (then it makes no program). A number with a
// `lost` text is named by that text when zmakebas changes it, and not at
// all when zmakebas makes its very bytes (as it does for the 5 of "st35"
// in a program it made itself).
void checkNumbers(std::span<const u8> program, std::string_view content, std::span<const PlacedNumber> placed,
                  u16 line, std::vector<std::string>& warnings);

}  // namespace zmb
