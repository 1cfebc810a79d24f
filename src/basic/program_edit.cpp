#include "basic/program_edit.h"

#include "basic/dialect.h"
#include "basic/tokeniser.h"

namespace {

constexpr std::size_t kHead = 4;
constexpr std::size_t kLongestBody = 65535;

unsigned numberAt(std::span<const u8> basic, std::size_t at) { return static_cast<unsigned>(basic[at] << 8 | basic[at + 1]); }

// Where the line at `at` ends: its length as far as the program goes.
std::size_t endOf(std::span<const u8> basic, std::size_t at) {
    const std::size_t length = static_cast<std::size_t>(basic[at + 2] | basic[at + 3] << 8);
    return std::min(basic.size(), at + kHead + length);
}

// The line to replace (the first numbered `number`) or the place to go in
// (before the first numbered higher, else behind the last line).
struct Slot {
    std::size_t begin, end;
};

Slot slotFor(std::span<const u8> basic, unsigned number) {
    std::size_t at = 0;
    for (; at + kHead <= basic.size(); at = endOf(basic, at)) {
        const unsigned n = numberAt(basic, at);
        if (n == number) return {at, endOf(basic, at)};
        if (n > number) return {at, at};
    }
    return {at, at};
}

bool endsWithEnter(std::span<const u8> basic, std::size_t at, std::size_t end) {
    return end > at + kHead && basic[end - 1] == spectrum48().enter;
}

std::optional<unsigned> leadingNumber(std::string_view& text) {
    while (text.starts_with(' ')) text.remove_prefix(1);
    unsigned number = 0;
    std::size_t digits = 0;
    for (; digits < text.size() && text[digits] >= '0' && text[digits] <= '9'; ++digits) {
        number = number * 10 + static_cast<unsigned>(text[digits] - '0');
        if (number > 65535) return std::nullopt;
    }
    if (digits == 0) return std::nullopt;
    text.remove_prefix(digits);
    while (text.starts_with(' ')) text.remove_prefix(1);
    return number;
}

}  // namespace

EnteredLine enterLine(std::span<const u8> basic, std::size_t edited, std::string_view typed,
                      std::string_view offered) {
    EnteredLine entered;
    if (!offered.empty() && typed == offered) {
        entered.basic.assign(basic.begin(), basic.end());
        entered.offset = edited;
        entered.unchanged = true;
        return entered;
    }
    const bool endKept = !offered.empty() && !typed.empty() && typed.back() == offered.back();
    const auto number = leadingNumber(typed);
    if (!number) {
        entered.error = "A line starts with its number, 0 to 65535";
        return entered;
    }
    const std::size_t editedEnd = endOf(basic, edited);
    const bool same = numberAt(basic, edited) == *number;
    const Slot slot = same ? Slot{edited, editedEnd} : slotFor(basic, *number);
    entered.basic.assign(basic.begin(), basic.begin() + static_cast<std::ptrdiff_t>(slot.begin));
    if (!typed.empty()) {
        const auto oldBody = basic.subspan(edited + kHead, editedEnd - edited - kHead);
        const std::vector<LineNumberForm> keep = numberForms(oldBody);
        TokenisedLine line = tokeniseLine(typed, keep);
        // The line had no ENTER of its own (code behind it, say): it gets
        // none unless the user changed how it ends.
        if (endKept && !endsWithEnter(basic, edited, editedEnd) && !line.body.empty()) line.body.pop_back();
        if (line.body.size() > kLongestBody) {
            entered.error = "The line is longer than 65,535 bytes";
            return entered;
        }
        entered.offset = slot.begin;
        entered.basic.insert(entered.basic.end(), {static_cast<u8>(*number >> 8), static_cast<u8>(*number & 0xFF),
                                                   static_cast<u8>(line.body.size() & 0xFF),
                                                   static_cast<u8>(line.body.size() >> 8)});
        entered.basic.insert(entered.basic.end(), line.body.begin(), line.body.end());
    } else if (slot.begin == slot.end) {
        entered.error = "No line " + std::to_string(*number) + " to delete";
        return entered;
    }
    entered.basic.insert(entered.basic.end(), basic.begin() + static_cast<std::ptrdiff_t>(slot.end), basic.end());
    return entered;
}
