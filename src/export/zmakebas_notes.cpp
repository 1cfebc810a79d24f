#include "export/zmakebas_notes.h"

#include <algorithm>

#include "basic/tokeniser.h"
#include "formats/zmakebas_text.h"

namespace zmb {

namespace {

constexpr std::size_t kLineHead = 4;
constexpr std::size_t kBytesPerNote = 32;  // keeps each note far below zmakebas's longest line

std::string hex(std::span<const u8> bytes) {
    static const char digits[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size() * 2);
    for (const u8 b : bytes) text += {digits[b >> 4], digits[b & 15]};
    return text;
}

std::string note(std::string_view word, std::string_view rest) {
    return std::string(text_notes::kPrefix) + std::string(word) + " " + std::string(rest) + "\n";
}

// The numbers whose five bytes differ, when nothing else does: "#% number
// K HEX" each; nullopt when other bytes differ too.
std::optional<std::string> numberNotes(std::span<const u8> body, const TokenisedLine& made) {
    if (made.body.size() != body.size()) return std::nullopt;
    std::string notes;
    std::size_t checked = 0;
    for (std::size_t k = 0; k < made.markers.size(); ++k) {
        const std::size_t at = made.markers[k];
        if (!std::equal(body.begin() + static_cast<std::ptrdiff_t>(checked), body.begin() + static_cast<std::ptrdiff_t>(at + 1),
                        made.body.begin() + static_cast<std::ptrdiff_t>(checked)))
            return std::nullopt;
        const auto stored = body.subspan(at + 1, 5);
        if (!std::equal(stored.begin(), stored.end(), made.body.begin() + static_cast<std::ptrdiff_t>(at) + 1))
            notes += note(text_notes::kNumber, std::to_string(k + 1) + " " + hex(stored));
        checked = at + 6;
    }
    if (!std::equal(body.begin() + static_cast<std::ptrdiff_t>(checked), body.end(),
                    made.body.begin() + static_cast<std::ptrdiff_t>(checked)))
        return std::nullopt;
    return notes;
}

}  // namespace

std::string byteNotes(std::string_view word, std::span<const u8> bytes) {
    std::string notes;
    for (std::size_t at = 0; at < bytes.size(); at += kBytesPerNote)
        notes += note(word, hex(bytes.subspan(at, std::min(kBytesPerNote, bytes.size() - at))));
    return notes;
}

std::string lineNotes(std::span<const u8> line, int written, std::string_view content, const Dialect& dialect) {
    const unsigned number = static_cast<unsigned>(line[0] << 8 | line[1]);
    const std::size_t length = static_cast<std::size_t>(line[2] | line[3] << 8);
    const auto body = line.subspan(kLineHead);
    if (length == body.size()) {
        if (const auto numbers = numberNotes(body, tokeniseLine(content, {}, dialect))) {
            if (written == static_cast<int>(number)) return *numbers;
            return note(text_notes::kLine, std::to_string(number)) + *numbers;
        }
    }
    return byteNotes(text_notes::kRaw, line);
}

}  // namespace zmb
