// A line typed into a program, as the Spectrum takes a line entered in
// its editor: the text is tokenised (basic/tokeniser.h) and stands under
// its number, replacing the line of that number or going in before the
// first line numbered higher; a number alone deletes its line.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "types.h"

struct EnteredLine {
    std::vector<u8> basic;                // the program with the line entered
    std::optional<std::size_t> offset;    // where the line now starts; none when deleted
    std::string error;                    // why nothing was entered; empty when it was
};

// Enters `typed` ("NUMBER content") into `basic`, the line that was edited
// starting at `edited`. The numbers of the edited line whose digits are
// unchanged keep their hidden bytes; new ones get the ROM's. Under the
// edited line's own number the edited line itself is replaced (though
// others share its number); under another, the edited line stays and the
// text goes to that number.
EnteredLine enterLine(std::span<const u8> basic, std::size_t edited, std::string_view typed);
