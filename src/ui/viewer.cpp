#include "ui/viewer.h"

#include <algorithm>

#include <map>
#include <string_view>

#include "basic/audit.h"
#include "basic/decoder.h"
#include "basic/variables.h"

Viewer::Viewer(const Program& program, const ConfigBlock& config, int winCols, int winRows)
    : program(program),
      flags(config.flags),
      palette(config.palette),
      winCols(winCols),
      winRows(winRows),
      title(program.title),
      notice(program.notice) {
    flags.keywords128 = program.keywords128;
}

namespace {

// The digits as the listing shows them (after BIN, only the 0s and 1s).
std::size_t shownDigits(const AuditEntry& entry) {
    const std::string_view bin = "BIN ";
    std::string_view digits = entry.digits;
    if (digits.starts_with(bin)) digits.remove_prefix(bin.size());
    return digits.size();
}

}  // namespace

void Viewer::decodeProgram() {
    lying.clear();
    Decoder decoder(program.basic, flags, decoded);
    std::map<std::size_t, std::size_t> lies;  // marker offset -> digits shown
    if (flags.audit) {
        for (const AuditEntry& entry : auditProgram(program.basic)) lies[entry.marker] = shownDigits(entry);
        decoder.onNumber([&](const NumberSite& site) {
            const auto it = lies.find(site.marker);
            if (it == lies.end()) return;
            decoded.recolourLast(it->second, kHighlightMarker);
            lying.push_back({site.lineIndex, decoded.lineTextSize() - std::min(it->second, decoded.lineTextSize())});
        });
    }
    decoder.decodeBasic();
}

void Viewer::layOutAll() {
    layOut(decoded, winCols, listing);
    programLines = listing.list.size();
    if (showVariables) addVariables(program, winCols, listing);
}

void addVariables(const Program& program, int winCols, Listing& listing) {
    for (const std::string& line : variablesSection(program.variables)) {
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
    // The text looked in may read differently now.
    searchIndexReady = false;
    match.reset();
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
    const std::size_t top = listing.programLineOf(cur);
    winCols = cols;
    layOutAll();
    cur = top < listing.firstLine.size() ? listing.firstLine[top] : 0;
}
