#include "analysis/xref_text.h"

#include <algorithm>

namespace {

std::string from(const Reference& ref) { return std::to_string(ref.line) + ":" + std::to_string(ref.statement); }

// "LINE: FROM FROM ..." for every line an exact target names.
void appendExisting(const CrossReferences& xref, std::string& text) {
    for (std::size_t line = 0; line < xref.lineNumbers.size(); ++line) {
        std::string froms;
        for (const std::size_t i : xref.referrers(line))
            if (!xref.references[i].missing) froms += " " + from(xref.references[i]);
        if (!froms.empty()) text += std::to_string(xref.lineNumbers[line]) + ":" + froms + "\n";
    }
}

// "LINE? FROM ... -> lands on N" or "-> ends the program", one line per
// missing target, lowest first.
void appendMissing(const CrossReferences& xref, std::string& text) {
    std::vector<const Reference*> missing;
    for (const Reference& ref : xref.references)
        if (ref.missing) missing.push_back(&ref);
    std::stable_sort(missing.begin(), missing.end(),
                     [](const Reference* a, const Reference* b) { return a->target < b->target; });
    for (std::size_t i = 0; i < missing.size(); ++i) {
        const Reference& ref = *missing[i];
        if (i == 0 || missing[i - 1]->target != ref.target) text += std::to_string(ref.target) + "?";
        text += " " + from(ref);
        if (i + 1 < missing.size() && missing[i + 1]->target == ref.target) continue;
        text += ref.landing == Reference::kPastEnd
                    ? " -> ends the program\n"
                    : " -> lands on " + std::to_string(xref.lineNumbers[ref.landing]) + "\n";
    }
}

}  // namespace

std::string xrefText(const CrossReferences& xref) {
    std::string text;
    appendExisting(xref, text);
    appendMissing(xref, text);
    for (const Reference& ref : xref.references)
        if (ref.computed) text += "? " + from(ref) + " " + keywordText(ref) + "\n";
    return text;
}
