#include "basic/tokeniser.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "basic/audit.h"
#include "basic/next_chars.h"
#include "basic/next_spacing.h"
#include "basic/spectrum_chars.h"

namespace {

using namespace spectrum_codes;

constexpr u8 kDefFn = 206;

bool isLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }
int digitValue(char c, int base) {
    const int value = isDigit(c) ? c - '0' : (lower(c) >= 'a' && lower(c) <= 'f') ? lower(c) - 'a' + 10 : base;
    return value < base ? value : -1;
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

// A dialect's keyword codes by the first character of their names (lower
// case), so that a letter is matched against a few names, not all.
struct KeywordIndex {
    std::array<std::vector<u8>, 128> byFirst;
    explicit KeywordIndex(const Dialect& d) {
        for (int code = 0; code <= 255; ++code) {
            const u8 b = static_cast<u8>(code);
            if (!d.isKeyword(b) || d.keywordName(b).empty()) continue;
            byFirst[static_cast<unsigned char>(lower(d.keywordName(b).front())) & 127].push_back(b);
        }
    }
};

const KeywordIndex& keywordIndex(const Dialect& d) {
    static std::mutex lock;
    static std::map<const Dialect*, std::unique_ptr<const KeywordIndex>> built;
    const std::lock_guard<std::mutex> hold(lock);
    std::unique_ptr<const KeywordIndex>& index = built[&d];
    if (!index) index = std::make_unique<const KeywordIndex>(d);
    return *index;
}

// The longest keyword at `at`. One spelled with letters must be a whole
// run of letters: no letter before it (the caller sees to that) nor after.
// Of two codes with one name (NextBASIC's IF 0x83 and IF) the higher, the
// one the Spectrum has, is typed.
std::optional<KeywordMatch> keywordAt(const Dialect& d, const KeywordIndex& index, std::string_view text, std::size_t at) {
    std::optional<KeywordMatch> best;
    for (const u8 code : index.byFirst[static_cast<unsigned char>(lower(text[at])) & 127]) {
        const std::string_view name = d.keywordName(code);
        const std::size_t length = matchName(text, at, name);
        if (length == 0) continue;
        const std::size_t end = at + length;
        if (isLetter(name.back()) && end < text.size() && isLetter(text[end])) continue;
        if (!best || length >= best->length) best = KeywordMatch{code, length};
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

// zmakebas's escape starting with the backslash at `at`; nullopt when none
// is there (the backslash is then itself).
std::optional<NextChar> zmakebasEscapeAt(std::string_view text, std::size_t at) {
    if (text[at] != '\\' || at + 1 >= text.size()) return std::nullopt;
    const char c = text[at + 1];
    if (c == '{') return numberedCharAt(text, at);
    if (c == '\\' || c == '@') return NextChar{static_cast<u8>(c), 2};
    if (c == '*') return NextChar{kCopyright, 2};
    if (c >= 'a' && c <= 'u') return NextChar{static_cast<u8>(kFirstUdg + (c - 'a')), 2};
    if (c >= 'A' && c <= 'U') return NextChar{static_cast<u8>(kFirstUdg + (c - 'A')), 2};
    const auto left = blockColumn(c);
    const auto right = at + 2 < text.size() ? blockColumn(text[at + 2]) : std::nullopt;
    if (!left || !right) return std::nullopt;
    // Bits of a block character: 1 top right, 2 top left, 4 bottom right,
    // 8 bottom left.
    const int bits = (*left & 1 ? 2 : 0) | (*left & 2 ? 8 : 0) | (*right & 1 ? 1 : 0) | (*right & 2 ? 4 : 0);
    return NextChar{static_cast<u8>(kFirstBlock + bits), 3};
}

class Tokeniser {
public:
    Tokeniser(std::string_view text, std::span<const LineNumberForm> keep, const Dialect& d)
        : text(text), keep(keep), d(d), index(keywordIndex(d)), nextForm(d.id == DialectId::Next) {}

    TokenisedLine run() {
        reserveRoom();
        std::size_t i = 0;
        while (i < text.size()) {
            if (mode != Mode::Outside) i = inside(i);
            else i = nextForm ? outsideNext(i) : outside(i);
        }
        flushNumber();
        line.body.push_back(d.enter);
        return std::move(line);
    }

private:
    enum class Mode { Outside, String, Rem };
    enum class Parameters { None, Name, List };

    // Room for the whole line at once, rather than growing with each
    // character put: a character puts at most one byte, and each number or
    // DEF FN parameter six more (its marker and five bytes). Every number
    // starts a run of digits or stands behind '$' or '@' (BIN alone, 0,
    // is the one that may need the line to grow); a parameter's bytes go
    // before its ',' or ')'.
    void reserveRoom() {
        std::size_t numbers = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const char c = text[i];
            const bool digitsStart = isDigit(c) && (i == 0 || !isDigit(text[i - 1]));
            numbers += digitsStart || c == '$' || c == '@' || c == ',' || c == ')';
        }
        line.body.reserve(text.size() + 1 + 6 * numbers);
        line.markers.reserve(numbers);
    }

    std::optional<NextChar> escapeAt(std::size_t i) const {
        return nextForm ? nextCharAt(text, i) : zmakebasEscapeAt(text, i);
    }

    void put(u8 b) {
        line.body.push_back(b);
        last = b;
    }

    // A character of a string or the comment.
    std::size_t inside(std::size_t i) {
        if (const auto escape = escapeAt(i)) {
            put(escape->byte);
            return i + escape->length;
        }
        if (mode == Mode::String && text[i] == '"') mode = Mode::Outside;
        put(static_cast<u8>(text[i]));
        return i + 1;
    }

    // The Spectrum's BASIC as zmakebas writes it.
    std::size_t outside(std::size_t i) {
        const char c = text[i];
        if (c == ' ') {
            inName = false;
            return i + 1;
        }
        if (const auto escape = escapeAt(i)) {
            put(escape->byte);
            inName = isLetter(static_cast<char>(escape->byte)) || (inName && isDigit(static_cast<char>(escape->byte)));
            return i + escape->length;
        }
        if (!isLetter(c) || i == 0 || !isLetter(text[i - 1]))
            if (const auto keyword = keywordAt(d, index, text, i)) return afterKeyword(keyword->code, i + keyword->length);
        if (!inName && (isDigit(c) || (c == '.' && i + 1 < text.size() && isDigit(text[i + 1])))) return number(i);
        if (c == '"') mode = Mode::String;
        if (parameters != Parameters::None) parameter(c);
        inName = isLetter(c) || (inName && isDigit(c));
        put(static_cast<u8>(c));
        return i + 1;
    }

    std::size_t afterKeyword(u8 code, std::size_t next) {
        put(code);
        inName = false;
        if (code == d.codes.bin) return binNumber(next);
        if (code == kDefFn) parameters = Parameters::Name;
        if (code == d.rem) {
            mode = Mode::Rem;
            if (next < text.size() && text[next] == ' ') ++next;
        }
        return next;
    }

    // NextBASIC in the Next's text form.
    std::size_t outsideNext(std::size_t i) {
        if (text[i] == ' ') return spaces(i);
        flushNumber();
        const bool atStart = statementStart;
        const u8 keywordBefore = lastKeyword;
        statementStart = false;
        lastKeyword = 0;
        afterKeywordLike = false;
        const char c = text[i];
        const char following = i + 1 < text.size() ? text[i + 1] : 0;
        if (atStart && c == static_cast<char>(d.commentMark)) return comment(i);
        if (atStart && c == static_cast<char>(d.dotCommandMark) && isLetter(following)) dotCommand = true;
        if (const auto escape = escapeAt(i)) {
            put(escape->byte);
            inName = false;
            return i + escape->length;
        }
        if (!dotCommand) {
            if (!isLetter(c) || i == 0 || !isLetter(text[i - 1]))
                if (const auto keyword = keywordAt(d, index, text, i))
                    return nextKeyword(keyword->code, i + keyword->length);
            if (!inName && (isDigit(c) || (c == '.' && isDigit(following)))) return number(i);
            if (!inName && c == static_cast<char>(d.hexMark) && digitValue(following, 16) >= 0) return radixNumber(i, 16);
            if (!inName && c == static_cast<char>(d.binaryMark) && digitValue(following, 2) >= 0) return radixNumber(i, 2);
            if (c == static_cast<char>(d.integerMark)) {
                put(static_cast<u8>(c));
                inName = false;
                if (integerDepth < 0) {
                    integerDepth = 0;
                    integerAssigned = atStart || keywordBefore == d.codes.let || keywordBefore == d.codes.forLoop;
                }
                return i + 1;
            }
            if (integerDepth >= 0) integerItem(c);
            if (parameters != Parameters::None) parameter(c);
        }
        if (c == '"') mode = Mode::String;
        if (c == static_cast<char>(d.colon)) {
            statementStart = true;
            dotCommand = false;
        }
        // '<' and '>' are spaced as keywords are.
        afterKeywordLike = c == '<' || c == '>';
        inName = !dotCommand && (isLetter(c) || (inName && isDigit(c)));
        put(static_cast<u8>(c));
        return i + 1;
    }

    std::size_t nextKeyword(u8 code, std::size_t next) {
        if (integerDepth == 0 && endsExpression(code)) integerDepth = -1;
        put(code);
        inName = false;
        afterKeywordLike = true;
        lastKeyword = code;
        if (code == d.codes.then || code == d.codes.elseKeyword) statementStart = true;
        if (code == kDefFn) parameters = Parameters::Name;
        if (code == d.codes.bin) return nextBinNumber(next);
        if (code == d.rem) {
            mode = Mode::Rem;
            afterKeywordLike = false;
            if (next < text.size() && text[next] == ' ') ++next;
        }
        return next;
    }

    // A ';' comment: the rest of the line as written. The text form puts a
    // space between the ';' and a keyword (or ':', ';', '<', '>') behind it.
    std::size_t comment(std::size_t i) {
        put(d.commentMark);
        mode = Mode::Rem;
        if (i + 2 < text.size() && text[i + 1] == ' ') {
            const auto escape = escapeAt(i + 2);
            if (next_spacing::blankAfterSemicolon(d, escape ? escape->byte : static_cast<u8>(text[i + 2]))) return i + 2;
        }
        return i + 1;
    }

    bool isKeywordLike(u8 b) const { return next_spacing::keywordLike(d, b); }

    // Whether the text form puts a space between `before` and `b` when
    // nothing stands between them.
    bool spaceBetween(u8 before, u8 b) const {
        if (isKeywordLike(b) && next_spacing::blankBeforeKeyword(d, !line.body.empty(), before)) return true;
        if (before == d.colon && b == d.commentMark) return true;
        return before == d.commentMark && next_spacing::blankAfterSemicolon(d, b);
    }

    // The byte the item at `at` starts with (outside strings).
    std::optional<u8> itemAt(std::size_t at) const {
        if (at >= text.size()) return std::nullopt;
        if (const auto escape = escapeAt(at)) return escape->byte;
        if (!dotCommand)
            if (const auto keyword = keywordAt(d, index, text, at)) return keyword->code;
        return static_cast<u8>(text[at]);
    }

    // A run of spaces: those the text form puts around keywords separate,
    // the rest are the line's own. A number's marker stands behind them.
    std::size_t spaces(std::size_t i) {
        std::size_t end = i;
        while (end < text.size() && text[end] == ' ') ++end;
        std::size_t own = end - i;
        const std::optional<u8> item = itemAt(end);
        if (afterKeywordLike)
            --own;
        else if (pending)
            own -= item && isKeywordLike(*item) ? 1 : 0;
        else if (own == 1 && item && spaceBetween(last, *item))
            own = 0;
        afterKeywordLike = false;
        inName = false;
        for (std::size_t k = 0; k < own; ++k) put(' ');
        flushNumber();
        return end;
    }

    // Inside an integer expression: whether `c` ends it.
    void integerItem(char c) {
        if (c == '(' || c == '{') {
            ++integerDepth;
            return;
        }
        const bool closing = c == ')' || c == '}';
        if (integerDepth > 0) {
            if (closing) --integerDepth;
            return;
        }
        if (closing || c == ',' || c == ';' || c == ':' || c == '\'' || (c == '=' && integerAssigned)) integerDepth = -1;
    }

    // The keywords that end an integer expression outside its brackets;
    // others (SPRITE, PEEK, a statement keyword too) stand inside one.
    bool endsExpression(u8 code) const {
        return code == d.codes.then || code == d.codes.to || code == d.codes.step || code == d.codes.line ||
               code == d.codes.elseKeyword;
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
        for (const char c : digits) put(static_cast<u8>(c));
        if (integerDepth >= 0) return i;
        if (const auto bytes = romNumber(digits)) numberFound(std::string(digits), *bytes);
        return i;
    }

    // "$ff" or "@101": its value's hidden number outside an integer
    // expression.
    std::size_t radixNumber(std::size_t i, int base) {
        const std::size_t start = i;
        put(static_cast<u8>(text[i++]));
        unsigned long value = 0;
        for (; i < text.size() && digitValue(text[i], base) >= 0; ++i) {
            put(static_cast<u8>(text[i]));
            value = std::min(value * static_cast<unsigned>(base) + static_cast<unsigned>(digitValue(text[i], base)), 1ul << 40);
        }
        if (integerDepth >= 0) return i;
        const auto bytes = value <= 65535 ? std::optional(integerBytes(static_cast<u16>(value))) : romNumber(std::to_string(value));
        if (bytes) numberFound(std::string(text.substr(start, i - start)), *bytes);
        return i;
    }

    // The 0/1 digits behind BIN (spaces between them pass); BIN alone is 0.
    std::size_t binNumber(std::size_t i) {
        std::string digits;
        for (; i < text.size() && (text[i] == '0' || text[i] == '1' || text[i] == ' '); ++i) {
            if (text[i] == ' ') continue;
            digits += text[i];
            put(static_cast<u8>(text[i]));
        }
        if (const auto bytes = romBinNumber(digits)) numberFound(digits.empty() ? "BIN" : "BIN " + digits, *bytes);
        return i;
    }

    // BIN in the Next's text: the one space behind the keyword, then its
    // 0/1 digits.
    std::size_t nextBinNumber(std::size_t i) {
        afterKeywordLike = false;
        if (i < text.size() && text[i] == ' ' && i + 1 < text.size() && (text[i + 1] == '0' || text[i + 1] == '1')) ++i;
        std::string digits;
        for (; i < text.size() && (text[i] == '0' || text[i] == '1'); ++i) {
            digits += text[i];
            put(static_cast<u8>(text[i]));
        }
        if (integerDepth >= 0) return i;
        if (const auto bytes = romBinNumber(digits)) numberFound(digits.empty() ? "BIN" : "BIN " + digits, *bytes);
        if (digits.empty()) afterKeywordLike = true;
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
        const u8 before = line.body.empty() ? 0 : line.body.back();
        if (isLetter(static_cast<char>(before)) || before == '$') {
            line.markers.push_back(line.body.size());
            put(d.numberMarker);
            line.body.insert(line.body.end(), 5, 0);
        }
        if (c == ')') parameters = Parameters::None;
    }

    // A number's hidden bytes: at once, or in the Next's text behind the
    // spaces that follow its digits.
    void numberFound(const std::string& digits, const StoredBytes& rom) {
        if (nextForm)
            pending = PendingNumber{digits, rom};
        else
            addNumber(digits, rom);
    }

    void flushNumber() {
        if (!pending) return;
        const PendingNumber number = std::move(*pending);
        pending.reset();
        addNumber(number.digits, number.rom);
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
        line.body.push_back(d.numberMarker);
        line.body.insert(line.body.end(), bytes.begin(), bytes.end());
        last = d.numberMarker;
    }

    struct PendingNumber {
        std::string digits;
        StoredBytes rom;
    };

    std::string_view text;
    std::span<const LineNumberForm> keep;
    const Dialect& d;
    const KeywordIndex& index;
    const bool nextForm;
    std::size_t nextKept = 0;
    TokenisedLine line;
    Mode mode = Mode::Outside;
    Parameters parameters = Parameters::None;
    bool inName = false;
    u8 last = 0;  // the last byte put, a number's marker for its hidden bytes

    // The Next's text only.
    std::optional<PendingNumber> pending;
    bool statementStart = true;
    bool afterKeywordLike = false;  // a keyword, '<' or '>' just put: one space behind it separates
    u8 lastKeyword = 0;             // the keyword just put, if the last item was one
    bool dotCommand = false;
    int integerDepth = -1;          // brackets open in the integer expression; -1 outside one
    bool integerAssigned = false;   // the expression is the variable a statement assigns to
};

}  // namespace

TokenisedLine tokeniseLine(std::string_view text, std::span<const LineNumberForm> keep, const Dialect& dialect) {
    return Tokeniser(text, keep, dialect).run();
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
