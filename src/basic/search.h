// Finding text in a listing as decoded: keywords as their text, the line
// numbers as shown, case-insensitive, across the wrap of long lines (the
// search runs over each BASIC line's whole text, not over display lines).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "basic/decoded.h"

// Where a text stands: the BASIC line's place in the program and the
// offset in that line's text.
struct TextPos {
    std::size_t line = 0;
    std::size_t offset = 0;
};

struct Match {
    TextPos at;
    std::size_t length = 0;
};

class TextIndex {
public:
    // The text of every decoded line, folded to lower case.
    void build(const DecodedProgram& decoded);
    std::size_t lines() const { return starts_.empty() ? 0 : starts_.size() - 1; }
    // The folded text of line `line` (< lines()), without its line end.
    std::string_view line(std::size_t line) const {
        return std::string_view(text_).substr(starts_[line], starts_[line + 1] - starts_[line] - 1);
    }

    // The next match of `needle` from `from` on (forward: at `from` or
    // after it; backward: before it), going round the end of the listing
    // when there is none on the way; `wrapped` tells whether it did.
    std::optional<Match> find(std::string_view needle, TextPos from, bool forward, bool& wrapped) const;

private:
    std::size_t flat(TextPos p) const;
    TextPos pos(std::size_t flat) const;

    std::string text_;                // all lines, each followed by '\n'
    std::vector<std::size_t> starts_;  // where each line starts in text_, then the end
};
