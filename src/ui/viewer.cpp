#include "ui/viewer.h"

#include <algorithm>

#include "basic/decoder.h"

Viewer::Viewer(const Program& program, const ConfigBlock& config, int winCols, int winRows)
    : program(program), flags(config.flags), winCols(winCols), winRows(winRows), title(program.title) {
    std::copy(std::begin(config.palette.colors), std::end(config.palette.colors), colors);
}

void Viewer::decode() {
    decodeBasic(program.basic, flags, decoded);
    layOut(decoded, winCols, listing);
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
    layOut(decoded, winCols, listing);
    cur = top < listing.firstLine.size() ? listing.firstLine[top] : 0;
}
