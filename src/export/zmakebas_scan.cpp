#include "export/zmakebas_scan.h"

#include <cmath>
#include <limits>
#include <optional>

#include "export/zmakebas_numbers.h"

namespace zmb {

namespace {

// zmakebas asks isalpha in the C locale: ASCII letters only.
bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The three letters at `at` spell `word` in either case, with no letter
// on either side.
bool wordAt(std::string_view text, std::size_t at, std::string_view word) {
    if (at + word.size() > text.size()) return false;
    for (std::size_t k = 0; k < word.size(); ++k)
        if ((text[at + k] | 0x20) != word[k]) return false;
    const std::size_t after = at + word.size();
    return (at == 0 || !isLetter(text[at - 1])) && (after == text.size() || !isLetter(text[after]));
}

// Where the REM starts: its keyword outside strings.
std::size_t remAt(std::string_view text) {
    bool quoted = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"') quoted = !quoted;
        if (!quoted && wordAt(text, i, "rem")) return i;
    }
    return text.size();
}

// Where the escape starting at the backslash at `i` ends: a letter (a UDG,
// but for v to z), a block drawing of two characters, \{n} to its brace,
// any other one character.
std::size_t escapeEnd(std::string_view text, std::size_t i) {
    const char next = i + 1 < text.size() ? text[i + 1] : '\0';
    if (next == '{') {
        const std::size_t close = text.find('}', i + 2);
        return close == std::string_view::npos ? text.size() : close + 1;
    }
    if (next == '\'' || next == '.' || next == ':' || next == ' ') return std::min(i + 3, text.size());
    return std::min(i + 2, text.size());
}

// BIN and spaces stand right before `i`: zmakebas moves the keyword up
// to the digits and reads them as binary.
bool afterBin(std::string_view text, std::size_t i) {
    while (i > 0 && text[i - 1] == ' ') --i;
    return i >= 3 && wordAt(text, i - 3, "bin");
}

bool startsNumber(std::string_view text, std::size_t i) {
    if (i > 0 && isLetter(text[i - 1]) && !afterBin(text, i)) return false;
    return isDigit(text[i]) || (text[i] == '.' && i + 1 < text.size() && isDigit(text[i + 1]));
}

// The number at `i`; after BIN without a 0 or 1 zmakebas stops, which the
// value NaN tells.
FoundNumber numberAt(std::string_view text, std::size_t i) {
    const bool binary = afterBin(text, i);
    const auto read = binary ? readBinNumber(text.substr(i)) : readNumber(text.substr(i));
    if (!read) return {i, i + 1, std::numeric_limits<double>::quiet_NaN()};
    return {i, i + read->length, read->value};
}

}  // namespace

std::vector<FoundNumber> numbersIn(std::string_view content) {
    std::vector<FoundNumber> found;
    const std::size_t rem = remAt(content);
    bool quoted = false;
    for (std::size_t i = 0; i < rem;) {
        if (content[i] == '"') quoted = !quoted;
        if (content[i] == '\\') {
            i = escapeEnd(content, i);
        } else if (!quoted && startsNumber(content, i)) {
            found.push_back(numberAt(content, i));
            i = found.back().end;
        } else {
            ++i;
        }
    }
    return found;
}

}  // namespace zmb
