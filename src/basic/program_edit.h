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
    bool unchanged = false;               // the text came back as it was offered: `basic` as it was
};

// Enters `typed` ("NUMBER content") into `basic`, the line that was edited
// starting at `edited`, whose text was offered as `offered`. Typed as
// offered, nothing changes: not a byte of the line is made anew. The
// numbers of the edited line whose digits are unchanged keep their hidden
// bytes; new ones get the ROM's. A line stored without its final ENTER
// stays without one unless its end was changed. Under the edited line's
// own number the edited line itself is replaced (though others share its
// number); under another, the edited line stays and the text goes to that
// number.
EnteredLine enterLine(std::span<const u8> basic, std::size_t edited, std::string_view typed,
                      std::string_view offered = {});
