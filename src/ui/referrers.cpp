#include "ui/referrers.h"

#include <cstdio>
#include <vector>

#include "ui/jumps.h"

namespace ui {

namespace {

constexpr auto kReferrers = choiceCommands("GoTo  ", "go to the line chosen");

const ChoiceKeys& referrerKeys() {
    static const KeyBar bar(infosOf(referrerCommands()));
    static const ChoiceKeys keys{kReferrers, bar};
    return keys;
}

}  // namespace

std::span<const Command<ChoiceList>> referrerCommands() { return kReferrers; }

std::string referrerRow(const Reference& reference) {
    char place[24];
    std::snprintf(place, sizeof place, "%5u:%-3u", unsigned{reference.line}, reference.statement);
    std::string row = std::string(place) + keywordText(reference) + " " + targetText(reference);
    if (reference.digitsDiffer) row += " (hides " + std::to_string(reference.target) + ")";
    if (reference.missing) row += " (no line " + std::to_string(reference.target) + ")";
    return row;
}

std::unique_ptr<Screen> referrersWindow(const CrossReferences& xref, std::span<const std::size_t> indices, u16 line,
                                        const Palette& palette, Then<std::size_t> chosen) {
    std::vector<std::string> rows;
    for (const std::size_t i : indices) rows.push_back(referrerRow(xref.references[i]));
    std::vector<std::size_t> which(indices.begin(), indices.end());
    return std::make_unique<ChoiceList>(ChoiceRows{" Lines that refer to " + std::to_string(line) + " ", std::move(rows)},
                                        referrerKeys(), palette,
                                        [which, chosen](std::size_t row) { return chosen(which[row]); });
}

}  // namespace ui
