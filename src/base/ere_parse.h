// The tree an extended regular expression reads as, before it becomes a
// program (ere.h).
#pragma once

#include <bitset>
#include <string_view>
#include <vector>

#include "base/ere.h"

namespace ere {

struct Node {
    enum class Kind { Empty, Bytes, Assert, Concat, Alternation, Repeat };
    Kind kind = Kind::Empty;
    std::vector<Node> parts;  // Concat and Alternation: in order; Repeat: the one repeated
    std::bitset<256> bytes;   // Bytes
    Assertion assertion = Assertion::LineStart;
    int min = 0, max = 0;     // Repeat; max -1 has no limit
};

// With a refusal, `tree` holds what was read before it: enough to tell
// how large the expression grows up to there.
struct Parsed {
    Node tree;
    Refusal refusal = Refusal::None;
};

Parsed parse(std::string_view pattern, bool ignoreCase);

}  // namespace ere
