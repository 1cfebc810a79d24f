#include "analysis/code_moves.h"

#include <algorithm>
#include <optional>

#include "analysis/machine_code.h"
#include "formats/loaded_code.h"

namespace {

std::span<const u8> bodyOf(std::span<const u8> basic, const LineSpan& line) {
    return basic.subspan(line.bodyBegin, line.bodyEnd - line.bodyBegin);
}

// The line of the new program that stands for line `index` of the old:
// the same place where both have as many lines (renumbered, or an edit
// inside a line), else the nearest line with the same bytes behind its
// number.
std::optional<std::size_t> sameLine(std::span<const u8> was, const std::vector<LineSpan>& wasLines,
                                    std::span<const u8> now, const std::vector<LineSpan>& nowLines, std::size_t index) {
    if (wasLines.size() == nowLines.size()) return index;
    std::optional<std::size_t> best;
    const std::span<const u8> body = bodyOf(was, wasLines[index]);
    for (std::size_t j = 0; j < nowLines.size(); ++j) {
        const std::span<const u8> other = bodyOf(now, nowLines[j]);
        if (!std::equal(body.begin(), body.end(), other.begin(), other.end())) continue;
        const auto distance = [&](std::size_t k) { return k > index ? k - index : index - k; };
        if (!best || distance(j) < distance(*best)) best = j;
    }
    return best;
}

// Where the byte at `offset` of the old program's memory (text, then
// variables) stands in the new one's: in a REM's code, the same place in
// the same line's REM; elsewhere in a line, the same place in that line
// if nothing before it there changed; behind the lines and in the
// variables, the same distance from their start.
std::optional<std::size_t> offsetNow(const Program& was, const Program& now, std::size_t offset) {
    if (offset >= was.basic.size()) return now.basic.size() + (offset - was.basic.size());
    const Dialect& d = *was.dialect;
    const std::vector<LineSpan> wasLines = programLines(was.basic, d), nowLines = programLines(now.basic, d);
    const auto line = std::find_if(wasLines.begin(), wasLines.end(),
                                   [&](const LineSpan& l) { return offset >= l.begin && offset < l.bodyEnd; });
    if (line == wasLines.end() || line->begin >= endOfLines(was.basic, d)) {
        const std::optional<CodeBlock> behind = afterProgram(was), nowBehind = afterProgram(now);
        if (!behind || !nowBehind || offset < behind->begin) return std::nullopt;
        return nowBehind->begin + (offset - behind->begin);
    }
    const std::size_t index = static_cast<std::size_t>(line - wasLines.begin());
    const std::optional<std::size_t> other = sameLine(was.basic, wasLines, now.basic, nowLines, index);
    if (!other) return std::nullopt;
    const std::optional<CodeBlock> rem = remBody(was.basic, index, d), nowRem = remBody(now.basic, *other, d);
    if (rem && offset >= rem->begin) return nowRem ? std::optional(nowRem->begin + (offset - rem->begin)) : std::nullopt;
    // In the line's number or length: nothing to follow it by.
    if (offset < line->bodyBegin) return std::nullopt;
    const std::size_t into = offset - line->begin;
    const LineSpan& there = nowLines[*other];
    if (into >= there.bodyEnd - there.begin ||
        !std::equal(was.basic.begin() + static_cast<std::ptrdiff_t>(line->bodyBegin),
                    was.basic.begin() + static_cast<std::ptrdiff_t>(offset),
                    now.basic.begin() + static_cast<std::ptrdiff_t>(there.bodyBegin)))
        return std::nullopt;
    return there.begin + into;
}

// Where the code at `address` of the old program now is, when it moved.
std::optional<u32> movedTo(const Program& was, const Program& now, u32 address) {
    const std::size_t size = was.basic.size() + was.variables.size();
    if (address < was.prog || address - was.prog >= size) return std::nullopt;
    const std::optional<std::size_t> at = offsetNow(was, now, address - was.prog);
    if (!at) return std::nullopt;
    const u32 there = now.prog + static_cast<u32>(*at);
    return there != address ? std::optional(there) : std::nullopt;
}

std::string missedBy(u32 address, u32 there, const char* what) {
    const u32 by = there > address ? there - address : address - there;
    return std::to_string(address) + " now points " + std::to_string(by) + (by == 1 ? " byte " : " bytes ") +
           (there > address ? "before " : "past the start of ") + what + " (moved to " + std::to_string(there) + ")";
}

}  // namespace

std::vector<std::string> codeMoves(const Program& before, const Program& after) {
    std::vector<std::string> said;
    const std::vector<UsrCall> was = usrCalls(before.basic, *before.dialect), now = usrCalls(after.basic, *after.dialect);
    // The calls pair up in order while the change adds or takes none.
    for (std::size_t i = 0; i < was.size() && was.size() == now.size(); ++i) {
        if (now[i].target != was[i].target) continue;
        if (const std::optional<u32> there = movedTo(before, after, was[i].target))
            said.push_back("line " + std::to_string(now[i].basicLine) + ": USR " +
                           missedBy(was[i].target, *there, "its code"));
    }
    const std::vector<CodeLoad> loads = codeLoads(before.basic), nowLoads = codeLoads(after.basic);
    for (std::size_t i = 0; i < loads.size() && loads.size() == nowLoads.size(); ++i) {
        if (!loads[i].address || nowLoads[i].address != loads[i].address) continue;
        if (const std::optional<u32> there = movedTo(before, after, *loads[i].address))
            said.push_back("LOAD \"" + loads[i].name + "\" CODE " + missedBy(*loads[i].address, *there, "the bytes it loaded over"));
    }
    return said;
}
