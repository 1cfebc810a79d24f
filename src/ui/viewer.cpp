#include "ui/viewer.h"

#include <cstdint>

#include <algorithm>

#include "analysis/stop_state.h"
#include "basic/variables.h"
#include "formats/hobeta.h"

namespace {

// The title row of a snapshot: where it stopped behind the title (its
// padding dropped, so that it fits on 80 columns).
std::string withStop(std::string title, const Program::StopState& stop) {
    title.erase(title.find_last_not_of(' ') + 1);
    return title + "  " + stopTitle(stop);
}

// The notice's parts, "; " between them.
std::string joined(const std::string& a, const std::string& b) { return a.empty() ? b : b.empty() ? a : a + "; " + b; }

std::string openingNotice(const Program& program) {
    std::string notice = program.notice;
    if (program.missing) notice = joined(notice, describeMissing(*program.missing));
    // Read from a damaged recording: the marks alone would not say why.
    if (!program.doubtful.empty()) notice = joined(notice, "read from a damaged recording: lines marked ! may be wrong");
    return notice;
}

}  // namespace

// The title row: where a snapshot stopped behind it, a mark behind it when
// the program's data is missing or cut short (the padding dropped, so that
// it fits on 80 columns).
std::string viewerTitle(const Program& program) {
    std::string title = program.stop ? withStop(program.title, *program.stop) : program.title;
    if (!program.missing) return title;
    const MissingData& missing = *program.missing;
    title.erase(title.find_last_not_of(' ') + 1);
    return title + (!missing.other.empty() ? "  DAMAGED" : missing.have == 0 ? "  NO DATA" : "  CUT SHORT");
}

// What the key-bar row says when the listing opens: the program's own
// notice, and what of its data is missing.
Viewer::Viewer(const Program& program, const ConfigBlock& config, int winCols, int winRows)
    : program(program),
      flags(config.flags),
      palette(config.palette),
      winCols(winCols),
      winRows(winRows),
      title(viewerTitle(program)),
      notice(openingNotice(program)) {}

void Viewer::markSaved() {
    changed = false;
    title = viewerTitle(program);
}

void Viewer::markChanged() {
    changed = true;
    program.title = withBasicSize(program.title, program.basic.size());
    title = viewerTitle(program);
    title.erase(title.find_last_not_of(' ') + 1);
    title += "  CHANGED";
    model.forget();
    jumps.selected.reset();
    jumps.history.clear();
}

void Viewer::decodeProgram() { model.build(program, flags, ListingModel::Aids{.places = true, .marks = true}); }

bool Viewer::doubtful(unsigned line) const {
    const std::vector<ByteRange>& ranges = program.doubtful;
    if (ranges.empty()) return false;
    // The variables' lines: any doubtful byte past the text.
    if (line >= programLines) return line < listing.list.size() && overlapsAny(ranges, program.basic.size(), SIZE_MAX);
    const std::vector<DecodedProgram::Line>& lines = decoded.lines();
    const std::size_t logical = listing.programLineOf(line);
    if (logical >= lines.size()) return false;
    const std::size_t end = logical + 1 < lines.size() ? lines[logical + 1].at : program.basic.size();
    return end > lines[logical].at && overlapsAny(ranges, lines[logical].at, end - 1);
}

void Viewer::layOutAll() {
    layOut(decoded, winCols, listing);
    programLines = listing.list.size();
    if (showVariables) addVariables(program, winCols, listing);
}

void addVariables(const Program& program, int winCols, Listing& listing) {
    for (const std::string& line : variablesSection(program.variables, program.variablesSavedWithoutMarker, *program.dialect->variables)) {
        const std::size_t cells = static_cast<std::size_t>(std::max(1, winCols - 1));
        const std::string shown = static_cast<char>(markerOf(Role::Text)) + line.substr(0, cells);
        listing.list.add(reinterpret_cast<const u8*>(shown.c_str()));
        listing.lineStart.push_back(0);
    }
}

void Viewer::decode() {
    decodeProgram();
    layOutAll();
    cur = 0;
}

unsigned Viewer::displayLineOf(std::size_t line, std::size_t offset) const {
    if (line >= listing.firstLine.size()) return 0;
    const unsigned first = listing.firstLine[line];
    const unsigned end = line + 1 < listing.firstLine.size() ? listing.firstLine[line + 1] : listing.list.size();
    unsigned at = first;
    while (at + 1 < end && listing.lineStart[at + 1] <= offset) ++at;
    return at;
}

void Viewer::layOutAt(int cols) {
    const TopPlace top = topPlace();
    winCols = cols;
    layOutAll();
    putOnTop(top);
}

Viewer::TopPlace Viewer::topPlace() const {
    if (cur >= programLines && programLines > 0) return {programLines - 1, cur - programLines + 1};
    return {listing.programLineOf(cur), 0};
}

void Viewer::putOnTop(const TopPlace& top) {
    cur = top.line < listing.firstLine.size() ? listing.firstLine[top.line] : 0;
    if (top.variable == 0) return;
    // Among the variables: as far below the program as before, while they
    // are shown.
    const unsigned last = listing.list.size() > 0 ? listing.list.size() - 1 : 0;
    if (programLines < listing.list.size()) cur = std::min(programLines - 1 + top.variable, last);
}

TextPos Viewer::placeOf(unsigned line) const {
    // The variables are no place in the program: their nearest is its last line.
    if (programLines == 0) return {};
    line = std::min(line, programLines - 1);
    return {listing.programLineOf(line), listing.lineStart[line]};
}

bool Viewer::onScreen(unsigned line) const {
    return line >= cur && line - cur < static_cast<unsigned>(winRows) && line < programLines;
}

const Match* Viewer::selectedSpot() const {
    if (!jumps.selected) return nullptr;
    const Match& spot = jumps.spot(*jumps.selected);
    if (spot.length == 0 || !onScreen(displayLineOf(spot.at.line, spot.at.offset))) return nullptr;
    return &spot;
}
