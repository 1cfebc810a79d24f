#include "export/zmakebas_line.h"

#include <cctype>

#include "basic/numbers.h"
#include "export/zmakebas_chars.h"
#include "export/zmakebas_number_check.h"
#include "basic/dialect.h"

namespace zmb {

namespace {

// zmakebas writes the Spectrum's own BASIC.
const Dialect& basic() { return spectrum48(); }
// The marker and the hidden number behind it.
std::size_t numberBytes() { return 1 + std::size_t{basic().numberBytes}; }

bool isLetter(u8 b) { return (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }
bool isDigit(u8 b) { return b >= '0' && b <= '9'; }

// Where the digits of a decoded number start: the literal's characters
// behind the marker (the 0/1 digits behind BIN), or the marker itself when
// no digits stand there.
std::size_t literalStart(std::span<const u8> program, const AuditEntry& entry) {
    if (!entry.shown) return entry.marker;
    std::size_t start = entry.marker;
    if (entry.digits.starts_with("BIN")) {
        while (program[start - 1] != basic().codes.bin) --start;
        return start;
    }
    while (program[start - 1] == ' ') --start;
    return start - entry.digits.size();
}

// BIN with no 0s or 1s after it is 0 to the Spectrum, which stores the
// hidden number; zmakebas stores none there.
bool binWithoutDigits(const AuditEntry& entry) {
    return entry.shown && entry.digits.starts_with("BIN") && entry.digits.find_first_of("01") == std::string::npos;
}

std::string lostNumber(const AuditEntry& entry, u16 line) {
    const std::string stored = spectrumNumber(entry.stored);
    if (binWithoutDigits(entry))
        return "line " + std::to_string(line) + ": hidden number " + stored +
               " after BIN without digits is lost: zmakebas stores none there";
    if (!entry.shown)
        return "line " + std::to_string(line) + ": hidden number " + stored + " has no digits before it; it is lost";
    return "line " + std::to_string(line) + ": hidden number " + stored + " differs from its digits " + entry.digits +
           "; the digits are kept";
}

class LineWriter {
public:
    LineWriter(const LineSource& line, std::string& out, std::vector<std::string>& warnings)
        : line(line), p(line.program), out(out), warnings(warnings) {}

    void write() {
        for (std::size_t i = line.begin; i < line.end;) i = mode == Mode::Outside ? outside(i) : inText(i);
        if (endsWithKeyword) out.pop_back();  // the space behind it
        // zmakebas reads a backslash at the end as joining the next line.
        if (out.ends_with("\\\\") && out.size() > lineStart + 1) out.replace(out.size() - 2, 2, numbered('\\'));
        checkNumbers(p, std::string_view(out).substr(lineStart), placed, line.number, warnings);
    }

private:
    enum class Mode { Outside, String, Rem };

    std::size_t inText(std::size_t i) {
        if (mode == Mode::String && p[i] == '"') mode = Mode::Outside;
        endsWithKeyword = false;
        out += charText(p[i]);
        return i + 1;
    }

    std::size_t outside(std::size_t i) {
        if (next < line.numbers.size() && line.numbers[next].marker == i) {
            const AuditEntry& number = line.numbers[next];
            const bool lost = lies(number) || binWithoutDigits(number);
            placed.push_back({out.size() - lineStart, &number, lost ? lostNumber(number, line.number) : ""});
            ++next;
            return i + numberBytes();
        }
        const bool literal = next < line.numbers.size() && i >= literalStart(p, line.numbers[next]);
        const u8 b = p[i];
        if (basic().isKeyword(b)) {
            keyword(b);
        } else if (literal && b != ' ') {
            out += static_cast<char>(b);
        } else {
            plain(i);
        }
        inName = isLetter(b) || (inName && isDigit(b));
        endsWithKeyword = basic().isKeyword(b) && out.ends_with(' ');
        return i + 1;
    }

    void keyword(u8 b) {
        const std::string text = keywordText(b);
        if (!out.empty() && (std::isalnum(static_cast<unsigned char>(out.back())) || out.back() == '$')) out += ' ';
        out += text;
        if (std::isalpha(static_cast<unsigned char>(text.back())) || text.back() == '$' || text.back() == '#')
            out += ' ';
        if (b == basic().rem) mode = Mode::Rem;
    }

    // A byte outside strings and keywords: as it is where zmakebas takes it
    // back as that byte, else \{n}.
    void plain(std::size_t i) {
        const u8 b = p[i];
        const u8 before = i > line.begin ? p[i - 1] : 0;
        const bool joins = (before == '<' && (b == '=' || b == '>')) || (before == '>' && b == '=');
        if (b == '"') {
            mode = Mode::String;
            out += '"';
        } else if (isLetter(b) && !isLetter(before)) {
            std::size_t end = i;
            while (end < line.end && isLetter(p[end])) ++end;
            const std::string word(p.begin() + static_cast<std::ptrdiff_t>(i), p.begin() + static_cast<std::ptrdiff_t>(end));
            out += startsKeyword(word) ? numbered(b) : std::string(1, static_cast<char>(b));
        } else if (b == ' ' || b == '.' || joins || (isDigit(b) && !inName)) {
            out += numbered(b);
        } else {
            out += charText(b);
        }
    }

    const LineSource& line;
    std::span<const u8> p;
    std::string& out;
    std::vector<std::string>& warnings;
    std::size_t lineStart = out.size();
    Mode mode = Mode::Outside;
    std::size_t next = 0;  // the next of line.numbers
    std::vector<PlacedNumber> placed;
    bool inName = false;   // the byte before is part of a variable's name
    bool endsWithKeyword = false;
};

}  // namespace

void appendLine(const LineSource& line, std::string& out, std::vector<std::string>& warnings) {
    LineWriter(line, out, warnings).write();
}

}  // namespace zmb
