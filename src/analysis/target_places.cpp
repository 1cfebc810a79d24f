#include "analysis/target_places.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

namespace {

std::size_t shownNameSize(const Dialect& d, u8 code) { return std::strlen(d.keyword(code).name); }

// How many characters of decoded text the target takes, and how many
// characters of a keyword's leading spaces come before them.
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
        case TargetForm::Procedure:
            return {0, ref.digits.size()};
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

std::size_t keywordOffset(std::span<const u8> program, const Reference& ref) {
    std::size_t k = ref.at - 1;
    while (k > 0 && program[k] == ' ') --k;
    return k;
}

Match targetSpot(std::span<const u8> program, const Dialect& d, std::size_t shown, const KeywordSite& site,
                 const Reference& ref) {
    // The keyword's text starts here; then the spaces before the target.
    const std::size_t start = shown + shownNameSize(d, site.code) + (ref.at - site.at - 1);
    const Extent extent = targetExtent(program, d, ref);
    return Match{TextPos{site.lineIndex, start + extent.skip}, extent.length};
}

Match usrSpot(std::span<const u8> program, const Dialect& d, std::size_t shown, const KeywordSite& site,
              const UsrCall& call) {
    std::size_t operand = site.at + 1;
    while (operand < site.bodyEnd && program[operand] == ' ') ++operand;
    const std::size_t start = shown + shownNameSize(d, site.code) + (operand - site.at - 1);
    const bool val = call.marker == 0;
    const std::size_t length = val ? shownNameSize(d, program[operand]) + 2 + call.digits : call.digits;
    return Match{TextPos{site.lineIndex, start}, length};
}
