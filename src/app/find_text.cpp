#include "app/find_text.h"

#include <regex.h>

#include <algorithm>
#include <map>
#include <optional>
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

// Every match in each line, one after the other: after an empty match the
// next search starts a byte further on. A line matches with a match that
// takes text, or when it is empty and the expression matches nothing.
SpansByLine regexMatches(const TextIndex& index, const ere::Expression& expression) {
    SpansByLine found;
    for (std::size_t line = 0; line < index.lines(); ++line) {
        const std::string_view text = index.line(line);
        for (std::size_t at = 0; at <= text.size();) {
            const std::optional<ere::Span> m = expression.search(text, at);
            if (!m) break;
            if (m->end > m->begin) found[line].push_back({m->begin, m->end});
            at = m->end > m->begin ? m->end : m->begin + 1;
        }
        if (found.count(line) == 0 && text.empty() && expression.search(text, 0)) found[line];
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
            if (*p <= markerOf(Role::BarLabel) || *p == kInverseMarker) marker = *p;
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

namespace {

// What the C library's regcomp says is wrong with `pattern`; empty when it
// takes it. Asked only about expressions of bounded size: its compiler
// writes counted repeats out without limit.
std::string regcompComplaint(const std::string& pattern) {
    regex_t compiled;
    const int code = regcomp(&compiled, pattern.c_str(), REG_EXTENDED | REG_ICASE);
    if (code == 0) {
        regfree(&compiled);
        return {};
    }
    char why[256];
    regerror(code, &compiled, why, sizeof why);
    return why;
}

// Why `pattern` is refused, in the words of --find's messages; empty when
// it is not.
std::string refusalOf(const std::string& pattern, ere::Refusal refusal) {
    switch (refusal) {
        case ere::Refusal::None:
        case ere::Refusal::Syntax:
        case ere::Refusal::BackReference: {
            const std::string why = regcompComplaint(pattern);
            if (!why.empty()) return why;
            if (refusal == ere::Refusal::BackReference) return "back-references (\\1 to \\9) are not supported";
            return refusal == ere::Refusal::None ? "" : "Invalid regular expression";
        }
        case ere::Refusal::TooLarge:
            return "expression too large to search with (more than " + std::to_string(ere::kMaxSteps) +
                   " steps with its repeats written out, or groups nested too deep)";
    }
    return {};
}

}  // namespace

LineFinder::LineFinder(std::string pattern, bool regex) : pattern_(std::move(pattern)) {
    if (!regex) return;
    expression_.emplace(pattern_, true);
    const std::string why = refusalOf(pattern_, expression_->refusal());
    if (why.empty()) return;
    expression_.reset();
    error_ = "kelmot: --find: " + why + " in " + shownText(pattern_);
}

std::vector<FoundLine> LineFinder::find(const Program& program, const DisplayFlags& flags, const Palette* colours) const {
    DecodedProgram decoded;
    decodeBasic(program.basic, *program.dialect, flags, decoded);
    TextIndex index;
    index.build(decoded);
    const SpansByLine found = expression_ ? regexMatches(index, *expression_) : textMatches(index, pattern_);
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
