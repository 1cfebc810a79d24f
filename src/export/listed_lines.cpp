#include "export/listed_lines.h"

#include "base/cp437.h"
#include "basic/decoder.h"
#include "basic/linebuilder.h"
#include "basic/listing.h"
#include "export/print.h"

std::vector<NumberedLine> listedLines(const Program& program, const DisplayFlags& flags) {
    DecodedProgram decoded;
    decodeBasic(program.basic, *program.dialect, flags, decoded);
    Listing listing;
    layOut(decoded, LineBuilder::kNoWrap, listing);
    std::vector<NumberedLine> lines;
    lines.reserve(decoded.lines().size());
    for (std::size_t k = 0; k < decoded.lines().size(); ++k) {
        const unsigned end = k + 1 < listing.firstLine.size() ? listing.firstLine[k + 1] : listing.list.size();
        std::string text;
        for (unsigned i = listing.firstLine[k]; i < end; ++i)
            walkDisplayLine(listing.list[i], [](u8) {}, [&text](char32_t c) { cp437::appendUtf8(text, c); });
        lines.push_back({decoded.lines()[k].basicLine, std::move(text)});
    }
    return lines;
}
