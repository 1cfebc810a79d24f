// --find: the BASIC lines of a program whose listing text holds a text (in
// any case, as the viewer's find matches) or matches an extended regular
// expression, as printed lines with the matches marked.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "base/ere.h"
#include "basic/flags.h"
#include "config/palette.h"
#include "formats/program.h"

namespace app {

struct FoundLine {
    u16 basicLine = 0;
    // The line as --print writes it, without its line number and line end;
    // with colours, each match in the listing's colours reversed.
    std::string text;
};

class LineFinder {
public:
    // `pattern` is plain text, or with `regex` an extended regular
    // expression matched regardless of case (see ere.h: no back-references,
    // and bounded in size so that every line is searched in bounded time).
    LineFinder(std::string pattern, bool regex);
    // Why the regular expression cannot be used; empty when it can.
    const std::string& error() const { return error_; }

    // The matching lines of `program` listed with `flags`, in order;
    // coloured with `colours` when given.
    std::vector<FoundLine> find(const Program& program, const DisplayFlags& flags, const Palette* colours) const;

private:
    std::string pattern_;
    std::optional<ere::Expression> expression_;
    std::string error_;
};

}  // namespace app
