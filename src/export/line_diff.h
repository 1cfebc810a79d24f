// Two listings compared line by line by BASIC line number, written as a
// unified diff: a line whose number both have is kept when its text is the
// same and changed when not; a number only one of them has is removed or
// added. Numbers are matched in program order, the way the two lists run.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "types.h"

struct NumberedLine {
    u16 number;
    std::string text;  // without its line end
};

// Lines of context around each change.
inline constexpr std::size_t kDiffContext = 3;

// "--- nameA", "+++ nameB", then a hunk per group of changes, as diff -u
// writes them: "@@ -a,n +b,m @@" (",n" left out for one line; "a,0" for
// none, a the line before), kDiffContext lines of context around, the
// removed lines of a change before its added ones; changes with at most
// 2 * kDiffContext kept lines between them share a hunk. Empty when the
// two are the same.
std::string unifiedLineDiff(std::span<const NumberedLine> a, std::span<const NumberedLine> b, std::string_view nameA,
                            std::string_view nameB);
