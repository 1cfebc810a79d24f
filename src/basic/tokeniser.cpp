#include "basic/tokeniser.h"

#include <array>
#include <optional>

#include "basic/audit.h"
#include "basic/dialect.h"
#include "basic/tokens.h"

namespace {

// A typed line is the 48K's: its keyword codes and line bytes.
const Dialect& typed() { return spectrum48(); }
constexpr u8 kDefFn = 206;
constexpr u8 kFirstBlock = 128;
constexpr u8 kFirstUdg = 144;
constexpr u8 kCopyright = 127;

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

// A keyword's listing text without the spaces around it: "GO TO", "<=".
std::string_view keywordName(u8 code) {
    std::string_view name = tokenTable[code - typed().firstKeyword].name;
    while (name.starts_with(' ')) name.remove_prefix(1);
    while (name.ends_with(' ')) name.remove_suffix(1);
    return name;
}

// How far `name` matches the text from `at`, a space in the name matching
// one space or none; 0 when it does not.
std::size_t matchName(std::string_view text, std::size_t at, std::string_view name) {
    std::size_t i = at;
    for (const char c : name) {
        if (c == ' ') {
            if (i < text.size() && text[i] == ' ') ++i;
            continue;
        }
        if (i >= text.size() || lower(text[i]) != lower(c)) return 0;
        ++i;
    }
    return i - at;
}

struct KeywordMatch {
    u8 code;
    std::size_t length;
};

// The keyword codes by the first character of their names (lower case),
// so that a letter is matched against a few names, not all 91.
struct KeywordIndex {
    std::array<std::vector<u8>, 128> byFirst;
    KeywordIndex() {
        for (int code = typed().firstKeyword; code <= 255; ++code)
            byFirst[static_cast<unsigned char>(lower(keywordName(static_cast<u8>(code)).front())) & 127].push_back(
                static_cast<u8>(code));
    }
};

// The longest keyword at `at`. One spelled with letters must be a whole
// run of letters: no letter before it (the caller sees to that) nor after.
std::optional<KeywordMatch> keywordAt(std::string_view text, std::size_t at) {
    static const KeywordIndex index;
    std::optional<KeywordMatch> best;
    for (const u8 code : index.byFirst[static_cast<unsigned char>(lower(text[at])) & 127]) {
        const std::string_view name = keywordName(code);
        const std::size_t length = matchName(text, at, name);
        if (length == 0) continue;
        const std::size_t end = at + length;
        if (isLetter(name.back()) && end < text.size() && isLetter(text[end])) continue;
        if (!best || length > best->length) best = KeywordMatch{code, length};
    }
    return best;
}

// One of ' ', '\'', '.', ':' as the quarters of a block column it lights:
// bit 0 the top one, bit 1 the bottom one.
std::optional<int> blockColumn(char c) {
    switch (c) {
        case ' ': return 0;
        case '\'': return 1;
        case '.': return 2;
        case ':': return 3;
        default: return std::nullopt;
    }
}

struct Escape {
    u8 byte;
    std::size_t length;
};

std::optional<Escape> numberedEscape(std::string_view text, std::size_t at) {
    const std::size_t close = text.find('}', at + 2);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view inside = text.substr(at + 2, close - at - 2);
    const bool hex = inside.size() > 2 && inside[0] == '0' && lower(inside[1]) == 'x';
    unsigned value = 0;
    for (const char c : hex ? inside.substr(2) : inside) {
        const int digit = isDigit(c) ? c - '0' : (hex && lower(c) >= 'a' && lower(c) <= 'f') ? lower(c) - 'a' + 10 : -1;
        if (digit < 0 || inside.empty()) return std::nullopt;
        value = value * (hex ? 16 : 10) + static_cast<unsigned>(digit);
        if (value > 255) return std::nullopt;
    }
    if (inside.empty()) return std::nullopt;
    return Escape{static_cast<u8>(value), close + 1 - at};
}

// The escape starting with the backslash at `at`; nullopt when none is
// there (the backslash is then itself).
std::optional<Escape> escapeAt(std::string_view text, std::size_t at) {
    if (at + 1 >= text.size()) return std::nullopt;
    const char c = text[at + 1];
    if (c == '{') return numberedEscape(text, at);
    if (c == '\\' || c == '@') return Escape{static_cast<u8>(c), 2};
    if (c == '*') return Escape{kCopyright, 2};
    if (c >= 'a' && c <= 'u') return Escape{static_cast<u8>(kFirstUdg + (c - 'a')), 2};
    if (c >= 'A' && c <= 'U') return Escape{static_cast<u8>(kFirstUdg + (c - 'A')), 2};
    const auto left = blockColumn(c);
    const auto right = at + 2 < text.size() ? blockColumn(text[at + 2]) : std::nullopt;
    if (!left || !right) return std::nullopt;
    // Bits of a block character: 1 top right, 2 top left, 4 bottom right,
    // 8 bottom left.
    const int bits = (*left & 1 ? 2 : 0) | (*left & 2 ? 8 : 0) | (*right & 1 ? 1 : 0) | (*right & 2 ? 4 : 0);
    return Escape{static_cast<u8>(kFirstBlock + bits), 3};
}

class Tokeniser {
public:
    Tokeniser(std::string_view text, std::span<const LineNumberForm> keep) : text(text), keep(keep) {}

    TokenisedLine run() {
        std::size_t i = 0;
        while (i < text.size()) i = mode == Mode::Outside ? outside(i) : inside(i);
        line.body.push_back(typed().enter);
        return std::move(line);
    }

private:
    enum class Mode { Outside, String, Rem };
    enum class Parameters { None, Name, List };

    // A character of a string or the comment.
    std::size_t inside(std::size_t i) {
        if (text[i] == '\\') {
            if (const auto escape = escapeAt(text, i)) {
                line.body.push_back(escape->byte);
                return i + escape->length;
            }
        }
        if (mode == Mode::String && text[i] == '"') mode = Mode::Outside;
        line.body.push_back(static_cast<u8>(text[i]));
        return i + 1;
    }

    std::size_t outside(std::size_t i) {
        const char c = text[i];
        if (c == ' ') {
            inName = false;
            return i + 1;
        }
        if (c == '\\') {
            if (const auto escape = escapeAt(text, i)) {
                line.body.push_back(escape->byte);
                inName = isLetter(static_cast<char>(escape->byte)) || (inName && isDigit(static_cast<char>(escape->byte)));
                return i + escape->length;
            }
        }
        if (!isLetter(c) || i == 0 || !isLetter(text[i - 1]))
            if (const auto keyword = keywordAt(text, i)) return afterKeyword(keyword->code, i + keyword->length);
        if (!inName && (isDigit(c) || (c == '.' && i + 1 < text.size() && isDigit(text[i + 1])))) return number(i);
        if (c == '"') mode = Mode::String;
        if (parameters != Parameters::None) parameter(c);
        inName = isLetter(c) || (inName && isDigit(c));
        line.body.push_back(static_cast<u8>(c));
        return i + 1;
    }

    std::size_t afterKeyword(u8 code, std::size_t next) {
        line.body.push_back(code);
        inName = false;
        if (code == typed().codes.bin) return binNumber(next);
        if (code == kDefFn) parameters = Parameters::Name;
        if (code == typed().rem) {
            mode = Mode::Rem;
            if (next < text.size() && text[next] == ' ') ++next;
        }
        return next;
    }

    // A decimal literal: digits, a point and digits, an exponent when a
    // digit follows its E (and sign).
    std::size_t number(std::size_t i) {
        const std::size_t start = i;
        while (i < text.size() && isDigit(text[i])) ++i;
        if (i < text.size() && text[i] == '.') {
            ++i;
            while (i < text.size() && isDigit(text[i])) ++i;
        }
        if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
            std::size_t e = i + 1;
            if (e < text.size() && (text[e] == '+' || text[e] == '-')) ++e;
            if (e < text.size() && isDigit(text[e])) {
                i = e;
                while (i < text.size() && isDigit(text[i])) ++i;
            }
        }
        const std::string_view digits = text.substr(start, i - start);
        line.body.insert(line.body.end(), digits.begin(), digits.end());
        if (const auto bytes = romNumber(digits)) addNumber(std::string(digits), *bytes);
        return i;
    }

    // The 0/1 digits behind BIN (spaces between them pass); BIN alone is 0.
    std::size_t binNumber(std::size_t i) {
        std::string digits;
        for (; i < text.size() && (text[i] == '0' || text[i] == '1' || text[i] == ' '); ++i) {
            if (text[i] == ' ') continue;
            digits += text[i];
            line.body.push_back(static_cast<u8>(text[i]));
        }
        if (const auto bytes = romBinNumber(digits)) addNumber(digits.empty() ? "BIN" : "BIN " + digits, *bytes);
        return i;
    }

    // DEF FN's parameters: the ROM puts a number marker and five bytes
    // behind each, where FN later leaves the argument's value.
    void parameter(char c) {
        if (parameters == Parameters::Name) {
            if (c == '(') parameters = Parameters::List;
            return;
        }
        if (c != ',' && c != ')') return;
        const u8 last = line.body.empty() ? 0 : line.body.back();
        if (isLetter(static_cast<char>(last)) || last == '$') {
            line.markers.push_back(line.body.size());
            line.body.push_back(typed().numberMarker);
            line.body.insert(line.body.end(), 5, 0);
        }
        if (c == ')') parameters = Parameters::None;
    }

    void addNumber(const std::string& digits, const StoredBytes& rom) {
        StoredBytes bytes = rom;
        for (std::size_t k = nextKept; k < keep.size(); ++k) {
            if (keep[k].digits == digits) {
                bytes = keep[k].bytes;
                nextKept = k + 1;
                break;
            }
        }
        line.markers.push_back(line.body.size());
        line.body.push_back(typed().numberMarker);
        line.body.insert(line.body.end(), bytes.begin(), bytes.end());
    }

    std::string_view text;
    std::span<const LineNumberForm> keep;
    std::size_t nextKept = 0;
    TokenisedLine line;
    Mode mode = Mode::Outside;
    Parameters parameters = Parameters::None;
    bool inName = false;
};

}  // namespace

TokenisedLine tokeniseLine(std::string_view text, std::span<const LineNumberForm> keep) {
    return Tokeniser(text, keep).run();
}

std::vector<LineNumberForm> numberForms(std::span<const u8> body) {
    std::vector<u8> program{0, 0, static_cast<u8>(body.size() & 0xFF), static_cast<u8>(body.size() >> 8)};
    program.insert(program.end(), body.begin(), body.end());
    std::vector<LineNumberForm> forms;
    for (const AuditEntry& entry : programNumbers(program)) {
        if (entry.marker + 6 > program.size()) continue;
        LineNumberForm form{entry.digits, {}};
        std::copy(program.begin() + static_cast<std::ptrdiff_t>(entry.marker) + 1,
                  program.begin() + static_cast<std::ptrdiff_t>(entry.marker) + 6, form.bytes.begin());
        forms.push_back(std::move(form));
    }
    return forms;
}
