#include "ui/jumps.h"

#include <cctype>
#include <cstring>
#include <string_view>

#include "base/shown.h"

namespace {

// The program offset of the keyword right before a target: the spaces
// between the two are passed over.
std::size_t keywordOffset(std::span<const u8> program, const Reference& ref) {
    std::size_t k = ref.at - 1;
    while (k > 0 && program[k] == ' ') --k;
    return k;
}

std::size_t shownNameSize(const Dialect& d, u8 code) { return std::strlen(d.keyword(code).name); }

// How many characters of decoded text the target takes, and how many
// characters of a keyword's leading spaces come before them. The digits
// and a VAL string's text hold nothing but characters that are shown one
// for one; an expression shows its first item (a keyword, or a name or a
// number, or a single character).
struct Extent {
    std::size_t skip = 0;
    std::size_t length = 0;
};

Extent targetExtent(std::span<const u8> program, const Dialect& d, const Reference& ref) {
    switch (ref.form) {
        case TargetForm::Digits:
            return {0, ref.digits.size()};
        case TargetForm::Val: {
            std::size_t close = ref.at + 1;
            while (program[close] != d.quote) ++close;  // the opening quote
            ++close;
            while (program[close] != d.quote) ++close;
            return {0, shownNameSize(d, program[ref.at]) + (close - ref.at)};
        }
        case TargetForm::Expression:
            break;
    }
    const u8 first = program[ref.at];
    if (first >= d.firstKeyword && d.isKeyword(first)) {
        const std::string_view name = d.keyword(first).name;
        const std::size_t from = name.find_first_not_of(' ');
        const std::size_t to = name.find_last_not_of(' ');
        return from == std::string_view::npos ? Extent{0, name.size()} : Extent{from, to + 1 - from};
    }
    std::size_t end = ref.at;
    while (end < program.size() && (std::isalnum(program[end]) || program[end] == '$')) ++end;
    return {0, std::max<std::size_t>(1, end - ref.at)};
}

}  // namespace

// The references and the keywords the decoder reads come in program order,
// so one cursor walks both. While collecting, the reference a keyword makes
// is added just before the cursor reaches it.
void Jumps::mapDuring(Decoder& decoder, std::span<const u8> program, const DecodedProgram& decoded) {
    const Dialect& d = decoder.dialect();
    if (!collected_) collector_.emplace(program, d);
    spots.assign(xref.references.size(), Match{});
    decoder.onKeyword([this, program, &d, &decoded, next = std::size_t{0}](const KeywordSite& site) mutable {
        if (collector_) {
            collector_->keyword(site);
            spots.resize(collector_->references().size());
        }
        const std::vector<Reference>& refs = collector_ ? collector_->references() : xref.references;
        while (next < refs.size() && keywordOffset(program, refs[next]) < site.at) ++next;
        if (next >= refs.size() || keywordOffset(program, refs[next]) != site.at) return;
        const Reference& ref = refs[next];
        // The keyword's text starts here; then the spaces before the target.
        const std::size_t start = decoded.lineTextSize() + shownNameSize(d, site.code) + (ref.at - site.at - 1);
        const Extent extent = targetExtent(program, d, ref);
        spots[next] = Match{TextPos{site.lineIndex, start + extent.skip}, extent.length};
        ++next;
    });
}

void Jumps::afterDecoding(const DecodedProgram& decoded) {
    if (!collector_) return;
    xref = collector_->finish(decoded);
    collector_.reset();
    collected_ = true;
}

void Jumps::remember(Place place) {
    if (history.size() >= kHistoryDepth) history.erase(history.begin());
    history.push_back(place);
}

std::optional<Place> Jumps::takeBack() {
    if (history.empty()) return std::nullopt;
    const Place place = history.back();
    history.pop_back();
    return place;
}

std::string targetText(const Reference& reference) {
    switch (reference.form) {
        case TargetForm::Digits: return shownText(reference.digits);
        case TargetForm::Val: return "VAL \"" + shownText(reference.digits) + "\"";
        case TargetForm::Expression: break;
    }
    return "...";
}

std::string followNotice(const Reference& reference, const std::vector<u16>& lineNumbers) {
    const std::string keyword = keywordText(reference);
    if (reference.computed && reference.form == TargetForm::Expression)
        return keyword + ": computed target, not followed";
    // Digits the machine stops at: below 0 or above 65535.
    if (reference.computed) return keyword + " " + targetText(reference) + ": no line number, not followed";
    const std::string target = std::to_string(reference.target);
    std::string notice;
    if (reference.digitsDiffer)
        notice = keyword + " " + targetText(reference) + " hides " + target + ": goes to " + target;
    if (!reference.missing) return notice;
    if (!notice.empty()) notice += "; ";
    notice += "no line " + target + ": ";
    if (reference.landing == Reference::kPastEnd) return notice + "ends the program";
    return notice + "runs from " + std::to_string(lineNumbers[reference.landing]);
}
