#include <algorithm>

#include "basic/decoder.h"
#include "basic/linebuilder.h"
#include "basic/listing.h"

namespace {

// Replays one logical line's pieces through the builder. The index entries
// are made once the line number, the first piece, stands in the line.
void layOutLine(const DecodedProgram::Line& line, const u8* stream, LineBuilder& builder,
                Listing& listing) {
    builder.startLine();
    listing.firstLine.push_back(listing.list.size());
    bool indexed = false;
    for (u32 at = line.begin; at < line.end;) {
        const u8 tag = stream[at];
        const int size = stream[at + 1] | stream[at + 2] << 8;
        const u8* text = stream + at + DecodedProgram::kHeaderBytes;
        const u8 color = tag & static_cast<u8>(~DecodedProgram::kRunBit);
        if (tag & DecodedProgram::kRunBit)
            builder.putRun(color, text, size);
        else
            builder.putToken(color, text, size);
        at += static_cast<u32>(DecodedProgram::kHeaderBytes + size);
        if (!indexed) {
            const unsigned n = listing.list.size();
            listing.lineList.add(line.basicLine, n);
            listing.lineList2.add(n, line.basicLine);
            indexed = true;
        }
    }
    if (!indexed) {
        listing.lineList.add(line.basicLine, listing.list.size());
        listing.lineList2.add(listing.list.size(), line.basicLine);
    }
    builder.endLine();
}

}  // namespace

void layOut(const DecodedProgram& decoded, int winCols, Listing& listing) {
    listing.list.removeAll();
    listing.lineList.removeAll();
    listing.lineList2.removeAll();
    listing.firstLine.clear();
    listing.lineStart.clear();
    LineBuilder builder(winCols, listing.list);
    builder.recordStarts(&listing.lineStart);
    for (const DecodedProgram::Line& line : decoded.lines())
        layOutLine(line, decoded.stream().data(), builder, listing);
}

std::size_t Listing::programLineOf(unsigned line) const {
    const auto after = std::upper_bound(firstLine.begin(), firstLine.end(), line);
    return after == firstLine.begin() ? 0 : static_cast<std::size_t>(after - firstLine.begin() - 1);
}

void listProgram(std::span<const u8> basic, const Dialect& dialect, const DisplayFlags& flags, int winCols,
                 Listing& listing) {
    DecodedProgram decoded;
    decodeBasic(basic, dialect, flags, decoded);
    layOut(decoded, winCols, listing);
}
