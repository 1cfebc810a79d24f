#include "basic/next_chars.h"

#include <array>

#include "basic/spectrum_chars.h"

namespace {

using namespace spectrum_codes;

// The block graphics 128..143 by the quarters they light (128, none, is a
// space).
constexpr std::array<std::string_view, 16> kBlocks = {
    " ",      "\u259D", "\u2598", "\u2580", "\u2597", "\u2590", "\u259A", "\u259C",
    "\u2596", "\u259E", "\u258C", "\u259B", "\u2584", "\u259F", "\u2599", "\u2588"};
constexpr std::string_view kPoundText = "\u00A3";
constexpr std::string_view kCopyrightText = "\u00A9";

bool isDigit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

}  // namespace

std::string nextNumberedChar(u8 b) { return "\\{" + std::to_string(b) + "}"; }

NextCharText nextCharText(u8 b) {
    if (b == kPound) return {std::string(kPoundText), true};
    if (b == kCopyright) return {std::string(kCopyrightText), true};
    if (b >= ' ' && b < kCopyright) return {std::string(1, static_cast<char>(b)), true};
    if (b >= kFirstBlock && b < kFirstUdg) return {std::string(kBlocks[b - kFirstBlock]), true};
    if (b >= kFirstUdg && b <= kLastUdg) return {std::string{'\\', static_cast<char>('A' + (b - kFirstUdg))}, true};
    return {nextNumberedChar(b), false};
}

std::optional<NextChar> numberedCharAt(std::string_view text, std::size_t at) {
    if (at + 2 >= text.size() || text[at] != '\\' || text[at + 1] != '{') return std::nullopt;
    const std::size_t close = text.find('}', at + 2);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view inside = text.substr(at + 2, close - at - 2);
    if (inside.empty()) return std::nullopt;
    const bool hex = inside.size() > 2 && inside[0] == '0' && lower(inside[1]) == 'x';
    unsigned value = 0;
    for (const char c : hex ? inside.substr(2) : inside) {
        const int digit = isDigit(c) ? c - '0' : (hex && lower(c) >= 'a' && lower(c) <= 'f') ? lower(c) - 'a' + 10 : -1;
        if (digit < 0) return std::nullopt;
        value = value * (hex ? 16 : 10) + static_cast<unsigned>(digit);
        if (value > 255) return std::nullopt;
    }
    return NextChar{static_cast<u8>(value), close + 1 - at};
}

std::optional<NextChar> nextCharAt(std::string_view text, std::size_t at) {
    if (at >= text.size()) return std::nullopt;
    if (text[at] == '\\') {
        if (const auto numbered = numberedCharAt(text, at)) return numbered;
        const char c = at + 1 < text.size() ? text[at + 1] : 0;
        if (c >= 'A' && c <= 'A' + (kLastUdg - kFirstUdg)) return NextChar{static_cast<u8>(kFirstUdg + (c - 'A')), 2};
        return std::nullopt;
    }
    if (static_cast<unsigned char>(text[at]) < 0x80) return std::nullopt;
    const std::string_view rest = text.substr(at);
    if (rest.starts_with(kPoundText)) return NextChar{kPound, kPoundText.size()};
    if (rest.starts_with(kCopyrightText)) return NextChar{kCopyright, kCopyrightText.size()};
    for (std::size_t k = 1; k < kBlocks.size(); ++k)
        if (rest.starts_with(kBlocks[k])) return NextChar{static_cast<u8>(kFirstBlock + k), kBlocks[k].size()};
    return std::nullopt;
}
