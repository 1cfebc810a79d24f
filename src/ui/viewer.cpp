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
}

void Viewer::layOutAt(int cols) {
    const std::size_t top = listing.programLineOf(cur);
    winCols = cols;
    layOut(decoded, winCols, listing);
    cur = top < listing.firstLine.size() ? listing.firstLine[top] : 0;
}
