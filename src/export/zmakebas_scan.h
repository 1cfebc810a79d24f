// Where zmakebas finds numbers in the text of a line, and so where it puts
// the hidden numbers it makes: wherever a digit (or a point and a digit)
// stands outside strings and the REM, with no letter right before it, the
// digits behind BIN taken as binary. A digit right behind another digit
// starts a number too, so "st35" holds the number 5 to it, and so does a
// digit behind an escape such as \{53}.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace zmb {

struct FoundNumber {
    std::size_t begin, end;  // its characters in the line's text
    double value;            // as zmakebas reads them
};

// The numbers zmakebas finds in `content`, a line's text behind its number
// and the space after it, in order.
std::vector<FoundNumber> numbersIn(std::string_view content);

}  // namespace zmb
