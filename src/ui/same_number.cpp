#include "ui/same_number.h"

namespace ui {

std::optional<std::size_t> goToPlace(const ProgramLines& lines, unsigned number, std::optional<std::size_t> after) {
    std::optional<unsigned> least;
    for (const DecodedProgram::Line& line : lines)
        if (line.basicLine >= number && (!least || line.basicLine < *least)) least = line.basicLine;
    if (!least) return std::nullopt;
    std::optional<std::size_t> first;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].basicLine != *least) continue;
        if (!first) first = i;
        if (after && i > *after && lines[*after].basicLine == *least) return i;
    }
    return first;
}

std::string whichOfSame(const ProgramLines& lines, std::size_t place) {
    if (place >= lines.size()) return {};
    const u16 number = lines[place].basicLine;
    std::size_t nth = 0, count = 0;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].basicLine == number) {
            ++count;
            if (i <= place) ++nth;
        }
    if (count < 2) return {};
    return "line " + std::to_string(number) + " (" + ordinal(nth) + " of " + std::to_string(count) + ")";
}

std::string withWhich(std::string notice, const std::string& which, const std::string& lead) {
    if (which.empty()) return notice;
    return notice.empty() ? lead + which : notice + "; " + which;
}

std::string ordinal(std::size_t n) {
    const std::size_t tens = n % 100, units = n % 10;
    const char* suffix = "th";
    if (tens < 11 || tens > 13) {
        if (units == 1) suffix = "st";
        else if (units == 2) suffix = "nd";
        else if (units == 3) suffix = "rd";
    }
    return std::to_string(n) + suffix;
}

}  // namespace ui
