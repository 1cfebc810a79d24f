#include "export/html_links.h"

#include <algorithm>
#include <map>
#include <string>

namespace {

// A continuation line's text starts behind its indent (see LineBuilder).
constexpr std::size_t kIndent = 6;

// "P1-L120", and "-2", "-3", ... behind it for each more of one name.
class Ids {
public:
    explicit Ids(std::size_t program) : prefix_("P" + std::to_string(program) + "-") {}
    std::string next(const std::string& name) {
        const unsigned seen = ++seen_[name];
        return prefix_ + name + (seen > 1 ? "-" + std::to_string(seen) : "");
    }
    std::string plain(const std::string& name) const { return prefix_ + name; }

private:
    std::string prefix_;
    std::map<std::string, unsigned> seen_;
};

// The link of `spot` to `target` on each display line its characters are on.
void addLink(const Listing& layout, const Match& spot, const std::string& target, std::vector<HtmlLink>& links) {
    if (spot.length == 0 || spot.at.line >= layout.firstLine.size()) return;
    const unsigned first = layout.firstLine[spot.at.line];
    const unsigned end =
        spot.at.line + 1 < layout.firstLine.size() ? layout.firstLine[spot.at.line + 1] : layout.list.size();
    for (unsigned line = first; line < end; ++line) {
        const std::size_t start = layout.lineStart[line];
        const std::size_t stop = line + 1 < end ? layout.lineStart[line + 1] : static_cast<std::size_t>(-1);
        const std::size_t from = std::max(start, spot.at.offset);
        const std::size_t to = std::min(stop, spot.at.offset + spot.length);
        if (from >= to) continue;
        const std::size_t indent = line == first ? 0 : kIndent;
        links.push_back({line, indent + from - start, indent + to - start, target});
    }
}

// The display line behind the program's last line: the variables may
// follow it, their lines not continuing any (see Listing::lineStart).
unsigned endOfProgram(const Listing& layout) {
    if (layout.firstLine.empty()) return 0;
    unsigned end = layout.firstLine.back() + 1;
    while (end < layout.lineStart.size() && layout.lineStart[end] != 0) ++end;
    return end;
}

// Each BASIC line's anchor before its first display line, and the
// program's end behind its last.
void anchorLines(const ListingModel& model, const Listing& layout, Ids& ids, HtmlLinks& out) {
    out.lineIds.assign(layout.list.size() + 1, std::string());
    const std::vector<DecodedProgram::Line>& lines = model.decoded.lines();
    for (std::size_t i = 0; i < lines.size() && i < layout.firstLine.size(); ++i)
        if (layout.firstLine[i] < layout.list.size())
            out.lineIds[layout.firstLine[i]] = ids.next("L" + std::to_string(lines[i].basicLine));
    out.lineIds[std::min<std::size_t>(endOfProgram(layout), layout.list.size())] = ids.plain("end");
}

// The references the machine can follow, to where it goes: past the last
// line, to the end.
void linkReferences(const ListingModel& model, const Listing& layout, HtmlLinks& out) {
    const std::vector<Reference>& refs = model.xref.references;
    const std::string end = out.lineIds[std::min<std::size_t>(endOfProgram(layout), layout.list.size())];
    for (std::size_t i = 0; i < refs.size() && i < model.spots.size(); ++i) {
        if (refs[i].computed) continue;
        const std::size_t landing = refs[i].landing;
        if (landing != Reference::kPastEnd && landing >= layout.firstLine.size()) continue;
        const std::string& target = landing == Reference::kPastEnd ? end : out.lineIds[layout.firstLine[landing]];
        addLink(layout, model.spots[i], target, out.links);
    }
}

// The USR calls whose code is disassembled after the listing, to its row.
void linkCalls(const FormatPart& part, Ids& ids, HtmlLinks& out) {
    const ListingModel& model = *part.model;
    out.afterIds.assign(part.after.size(), std::string());
    for (std::size_t i = 0; i < model.usr.size() && i < model.usrRows.size() && i < model.usrSpots.size(); ++i) {
        if (!model.usrRows[i]) continue;
        const std::size_t row = part.codeAt + *model.usrRows[i];
        if (row >= out.afterIds.size()) continue;
        if (out.afterIds[row].empty()) out.afterIds[row] = ids.next("usr" + std::to_string(model.usr[i].target));
        addLink(*part.layout, model.usrSpots[i], out.afterIds[row], out.links);
    }
}

}  // namespace

HtmlLinks htmlLinks(const FormatPart& part, std::size_t program) {
    HtmlLinks out;
    if (part.model == nullptr || part.layout == nullptr) return out;
    Ids ids(program);
    anchorLines(*part.model, *part.layout, ids, out);
    linkReferences(*part.model, *part.layout, out);
    linkCalls(part, ids, out);
    std::stable_sort(out.links.begin(), out.links.end(), [](const HtmlLink& a, const HtmlLink& b) {
        return a.line != b.line ? a.line < b.line : a.from < b.from;
    });
    return out;
}
