#include "export/zmakebas_number_check.h"

#include <algorithm>
#include <optional>

#include "basic/numbers.h"
#include "export/zmakebas_numbers.h"
#include "export/zmakebas_scan.h"

namespace zmb {

namespace {

constexpr std::size_t kNumberBytes = 5;

std::string hexBytes(std::span<const u8> bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (const u8 b : bytes) {
        if (!text.empty()) text += ' ';
        text += kHex[b >> 4];
        text += kHex[b & 0x0F];
    }
    return text;
}

struct Checker {
    std::span<const u8> program;
    std::string_view content;
    std::string head;  // "line N: "
    std::vector<std::string>& warnings;

    std::string textOf(const FoundNumber& found) const {
        return std::string(content.substr(found.begin, found.end - found.begin));
    }

    // The bytes zmakebas makes of `found`; a warning when it cannot.
    std::optional<NumberBytes> made(const FoundNumber& found) const {
        auto bytes = numberBytes(found.value);
        if (!bytes)
            warnings.push_back(head + "zmakebas cannot make five bytes of the number " + textOf(found) +
                               "; it makes no program");
        return bytes;
    }

    void matched(const FoundNumber& found, const PlacedNumber& number) const {
        const auto bytes = made(found);
        if (!bytes) return;
        const auto stored = program.subspan(number.entry->marker + 1, kNumberBytes);
        if (std::equal(bytes->begin(), bytes->end(), stored.begin())) return;
        if (!number.lost.empty()) {
            warnings.push_back(number.lost);
            return;
        }
        warnings.push_back(head + "hidden number " + spectrumNumber(number.entry->stored) + " is stored as " +
                           hexBytes(stored) + "; zmakebas makes " + hexBytes(*bytes) + " of its digits " +
                           textOf(found));
    }

    void unmatched(const PlacedNumber& number) const {
        if (!number.lost.empty()) {
            warnings.push_back(number.lost);
            return;
        }
        warnings.push_back(head + "hidden number " + spectrumNumber(number.entry->stored) +
                           " does not stand right behind digits zmakebas reads; it is lost or moves");
    }

    void extra(const FoundNumber& found) const {
        if (made(found))
            warnings.push_back(head + "zmakebas reads " + textOf(found) +
                               " as a number and adds a hidden number the line does not have");
    }
};

}  // namespace

void checkNumbers(std::span<const u8> program, std::string_view content, std::span<const PlacedNumber> placed,
                  u16 line, std::vector<std::string>& warnings) {
    const Checker check{program, content, "line " + std::to_string(line) + ": ", warnings};
    const std::vector<FoundNumber> found = numbersIn(content);
    // Both run in text order: a found number whose end is where a marker
    // stands is that number.
    std::size_t f = 0, n = 0;
    while (f < found.size() || n < placed.size()) {
        if (n == placed.size() || (f < found.size() && found[f].end < placed[n].at)) {
            check.extra(found[f++]);
        } else if (f == found.size() || placed[n].at < found[f].end) {
            check.unmatched(placed[n++]);
        } else {
            check.matched(found[f++], placed[n++]);
        }
    }
}

}  // namespace zmb
