#include "app/find_text.h"

#include <algorithm>
#include <map>
#include <utility>

#include "base/attr.h"
#include "basic/decoder.h"
#include "basic/linebuilder.h"
#include "basic/listing.h"
#include "basic/search.h"
#include "basic/spectrum_chars.h"
#include "base/shown.h"
#include "export/export.h"
#include "export/print.h"

namespace app {

namespace {

// A match in a line's text: [begin, end).
using Span = std::pair<std::size_t, std::size_t>;
using SpansByLine = std::map<std::size_t, std::vector<Span>>;

// Plain text: the viewer's own search, taken from the start to the end.
SpansByLine textMatches(const TextIndex& index, const std::string& needle) {
    SpansByLine found;
    TextPos from{0, 0};
    bool wrapped = false;
    for (;;) {
        const std::optional<Match> match = index.find(needle, from, true, wrapped);
        if (!match || wrapped) break;
        found[match->at.line].push_back({match->at.offset, match->at.offset + match->length});
        from = {match->at.line, match->at.offset + std::max<std::size_t>(match->length, 1)};
    }
    return found;
}

SpansByLine regexMatches(const TextIndex& index, const regex_t& regex) {
    SpansByLine found;
    for (std::size_t line = 0; line < index.lines(); ++line) {
        const std::string text(index.line(line));
        for (std::size_t at = 0; at <= text.size();) {
            regmatch_t m;
            if (regexec(&regex, text.c_str() + at, 1, &m, at == 0 ? 0 : REG_NOTBOL) != 0) break;
            const std::size_t begin = at + static_cast<std::size_t>(m.rm_so);
            const std::size_t end = at + static_cast<std::size_t>(m.rm_eo);
            if (end > begin) found[line].push_back({begin, end});
            at = end > begin ? end : begin + 1;
        }
        if (found.count(line) == 0 && text.empty() && regexec(&regex, "", 0, nullptr, 0) == 0) found[line];
    }
    return found;
}

// Where the statements start: after the line number and the blank behind it.
std::size_t numberWidth(std::string_view text) {
    std::size_t at = text.find_first_not_of(' ');
    if (at == std::string_view::npos) return text.size();
    at = std::min(text.find_first_not_of("0123456789", at), text.size());
    return at < text.size() && text[at] == ' ' ? at + 1 : at;
}

bool isCharacter(u8 b) { return isListingText(b) || isGlyphCode(b); }

// Characters [from, to) of display line `line` as --print writes them,
// in the colour its markers give (or all in `palette`'s first entry).
std::string printedPart(const u8* line, std::size_t from, std::size_t to, const Palette* palette) {
    std::basic_string<u8> part;
    u8 marker = markerOf(Role::Text);
    std::size_t index = 0;
    for (const u8* p = line; *p != 0 && index < to; ++p) {
        if (!isCharacter(*p)) {
            if (*p <= markerOf(Role::BarLabel)) marker = *p;
            continue;
        }
        if (index++ < from) continue;
        if (part.empty()) part.push_back(marker);
        part.push_back(*p);
    }
    SList list;
    part.push_back(0);
    list.add(part.data());
    std::string out;
    appendPrinted(list, palette, out);
    out.pop_back();  // the line end
    return out;
}

std::string markedLine(const u8* line, std::size_t textSize, std::size_t start, const std::vector<Span>& spans,
                       const Palette* colours) {
    if (colours == nullptr) return printedPart(line, start, textSize, nullptr);
    Palette marked;
    std::fill(std::begin(marked.colors), std::end(marked.colors), swapNibbles((*colours)[Role::Text]));
    std::string out;
    std::size_t at = start;
    for (const auto& [begin, end] : spans) {
        if (end <= at) continue;
        const std::size_t from = std::max(begin, at);
        out += printedPart(line, at, from, colours) + printedPart(line, from, end, &marked);
        at = end;
    }
    return out + printedPart(line, at, textSize, colours);
}

}  // namespace

void LineFinder::RegexFree::operator()(regex_t* r) const {
    regfree(r);
    delete r;
}

LineFinder::LineFinder(std::string pattern, bool regex) : pattern_(std::move(pattern)) {
    if (!regex) return;
    regex_.reset(new regex_t);
    const int code = regcomp(regex_.get(), pattern_.c_str(), REG_EXTENDED | REG_ICASE);
    if (code == 0) return;
    char why[256];
    regerror(code, regex_.get(), why, sizeof why);
    delete regex_.release();
    error_ = std::string("kelmot: --find: ") + why + " in " + shownText(pattern_);
}

std::vector<FoundLine> LineFinder::find(const Program& program, const DisplayFlags& flags, const Palette* colours) const {
    DecodedProgram decoded;
    decodeBasic(program.basic, flags, decoded);
    TextIndex index;
    index.build(decoded);
    const SpansByLine found = regex_ ? regexMatches(index, *regex_) : textMatches(index, pattern_);
    if (found.empty()) return {};
    Listing listing;
    layOut(decoded, LineBuilder::kNoWrap, listing);
    std::vector<FoundLine> lines;
    for (const auto& [line, spans] : found) {
        const std::string_view text = index.line(line);
        const u8* shown = listing.list[listing.firstLine[line]];
        lines.push_back({decoded.lines()[line].basicLine,
                         markedLine(shown, text.size(), numberWidth(text), spans, colours)});
    }
    return lines;
}

}  // namespace app
