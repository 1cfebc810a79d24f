#include "base/shown.h"

#include <cstdio>

namespace {

// Length of the well-formed UTF-8 sequence of a printable character at the
// start of `s` (2 to 4 bytes), or 0 when there is none there.
std::size_t printableSequence(std::string_view s) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = byte(0);
    std::size_t length = 0;
    char32_t ch = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        ch = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        ch = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        ch = lead & 0x07u;
    } else {
        return 0;
    }
    if (s.size() < length) return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80) return 0;
        ch = ch << 6 | (byte(i) & 0x3Fu);
    }
    static constexpr char32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    const bool wellFormed = ch >= kSmallest[length] && ch <= 0x10FFFF && (ch < 0xD800 || ch > 0xDFFF);
    // U+0080..U+009F are the C1 controls (CSI among them).
    return wellFormed && ch >= 0xA0 ? length : 0;
}

}  // namespace

std::string shownText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const unsigned char c = static_cast<unsigned char>(text.front());
        std::size_t take = 1;
        if (c == '\\') {
            out += "\\\\";
        } else if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
        } else if ((take = printableSequence(text)) != 0) {
            out.append(text.substr(0, take));
        } else {
            take = 1;
            char escape[5];
            std::snprintf(escape, sizeof escape, "\\x%02X", c);
            out += escape;
        }
        text.remove_prefix(take);
    }
    return out;
}

std::string shownName(std::span<const u8> bytes) {
    std::string shown;
    shown.reserve(bytes.size());
    for (const u8 c : bytes) shown += (c >= 32 && c < 127) ? static_cast<char>(c) : '?';
    return shown;
}

std::string shownName(std::string_view text) {
    return shownName(std::span<const u8>(reinterpret_cast<const u8*>(text.data()), text.size()));
}

std::string shownPath(std::string_view path) {
    std::string shown;
    for (std::size_t i = 0; i < path.size();) {
        const unsigned char c = static_cast<unsigned char>(path[i]);
        const std::size_t length = c >= 0x20 && c < 0x7F ? 1 : printableSequence(path.substr(i));
        shown += length == 0 ? std::string_view("?") : path.substr(i, length);
        i += length == 0 ? 1 : length;
    }
    return shown;
}
