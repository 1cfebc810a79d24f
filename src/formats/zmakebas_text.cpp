#include "formats/zmakebas_text.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "base/grouped.h"
#include "basic/dialect.h"
#include "basic/tokeniser.h"
#include "formats/hobeta.h"
#include "formats/zmakebas_labels.h"
#include "formats/zmakebas_lines.h"

namespace {

using namespace text_notes;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isTextByte(u8 b) { return (b >= 32 && b < 127) || b == '\t' || b == '\r' || b == '\n'; }
// The Next's text holds UTF-8 too.
bool isNextTextByte(u8 b) { return isTextByte(b) || b >= 0x80; }

constexpr std::string_view kAutostart = "#autostart";

// Whether the text is in the Next's own form: "#autostart" or "#% basic
// next" before its first program line.
bool isNextText(std::string_view all) {
    for (std::size_t at = 0; at < all.size();) {
        const std::size_t end = std::min(all.find('\n', at), all.size());
        std::string_view line = all.substr(at, end - at);
        if (line.ends_with('\r')) line.remove_suffix(1);
        if (line.starts_with(kAutostart) || line == kNextBasicNote) return true;
        if (!line.starts_with('#') && !isBlankText(line)) return false;
        at = end + 1;
    }
    return false;
}

std::optional<std::vector<u8>> fromHex(std::string_view text) {
    if (text.size() % 2 != 0) return std::nullopt;
    std::vector<u8> bytes;
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int value = 0;
        for (const char c : text.substr(i, 2)) {
            const int digit = isDigit(c) ? c - '0' : (c >= 'A' && c <= 'F') ? c - 'A' + 10 : (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
            if (digit < 0) return std::nullopt;
            value = value * 16 + digit;
        }
        bytes.push_back(static_cast<u8>(value));
    }
    return bytes;
}

// A program line "NUMBER content": its number (nullopt above 65535 or
// without digits) and where its content starts.
struct NumberedLine {
    unsigned number;
    std::string_view content;
};

// In the Next's text (`ownSpaces`) the content starts behind the one space
// after the number: any more are the line's own.
std::optional<NumberedLine> numberedLine(std::string_view line, bool ownSpaces = false) {
    line = trimmedStart(line);
    std::size_t i = 0;
    unsigned number = 0;
    for (; i < line.size() && isDigit(line[i]); ++i) {
        number = number * 10 + static_cast<unsigned>(line[i] - '0');
        if (number > 65535) return std::nullopt;
    }
    if (i == 0) return std::nullopt;
    if (!ownSpaces) return NumberedLine{number, trimmedStart(line.substr(i))};
    if (i < line.size() && line[i] == ' ') ++i;
    return NumberedLine{number, line.substr(i)};
}

// The notes gathered for the next line.
struct PendingNotes {
    std::optional<unsigned> number;
    std::vector<std::pair<std::size_t, StoredBytes>> numbers;
    std::vector<u8> raw;
    bool any() const { return number || !numbers.empty() || !raw.empty(); }
};

class Reader {
public:
    Reader(std::string& error, const Dialect& dialect, std::string_view fallbackName)
        : error(error), dialect(dialect), fallbackName(fallbackName) {}

    std::optional<TextProgram> read(std::string_view all) {
        for (const TextLine& line : textLines(all, !next()))
            if (!take(line)) return std::nullopt;
        if (pending.any()) {
            fail(lastLine, "a note stands after the last line");
            return std::nullopt;
        }
        read_.program.dialect = &dialect;
        read_.program.startLine = startLine.value_or(0);
        read_.program.startsAtLineZero = startLine == 0;
        if (read_.name.empty()) read_.name = std::string(fallbackName);
        read_.program.title = title();
        return std::move(read_);
    }

private:
    bool fail(std::size_t line, const std::string& what) {
        error = "line " + std::to_string(line) + " of the text: " + what;
        return false;
    }

    bool take(const TextLine& line) {
        lastLine = line.number;
        const std::string_view text = line.content();
        if (text.starts_with(kPrefix)) return note(text.substr(kPrefix.size()), line.number);
        if (next() && text.starts_with(kAutostart)) autostart(text.substr(kAutostart.size()));
        if (text.starts_with('#')) {
            if (first && text.starts_with("# zmakebas")) command(text);
            first = false;
            // A line left out as a comment, "# N content", when notes give it.
            if (!pending.any()) return true;
            const auto numbered = numberedLine(text.substr(1));
            if (!numbered) return fail(line.number, "notes stand before no program line");
            return addLine(*numbered, line.number);
        }
        first = false;
        if (isBlankText(text)) return true;
        const auto numbered = numberedLine(text, next());
        if (!numbered) return fail(line.number, "not a program line (a line number first) nor a # comment");
        return addLine(*numbered, line.number);
    }

    bool note(std::string_view text, std::size_t at) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        const std::string_view rest = space == std::string_view::npos ? "" : text.substr(space + 1);
        if (word == kBasic) return true;  // the text's BASIC, told before it was read
        if (word == kLine) {
            const auto numbered = numberedLine(rest);
            if (!numbered) return fail(at, "a broken note");
            pending.number = numbered->number;
            return true;
        }
        if (word == kNumber) {
            const auto numbered = numberedLine(rest);
            const auto bytes = numbered ? fromHex(numbered->content) : std::nullopt;
            if (!bytes || bytes->size() != 5 || numbered->number == 0) return fail(at, "a broken note");
            StoredBytes stored;
            std::copy(bytes->begin(), bytes->end(), stored.begin());
            pending.numbers.emplace_back(numbered->number - 1, stored);
            return true;
        }
        const auto bytes = fromHex(rest);
        if (!bytes) return fail(at, "a broken note");
        std::vector<u8>* to = word == kRaw        ? &pending.raw
                              : word == kAfter     ? &read_.program.basic
                              : word == kVariables ? &read_.program.variables
                                                   : nullptr;
        if (to == nullptr) return true;  // a later kind of note: passed over
        to->insert(to->end(), bytes->begin(), bytes->end());
        return true;
    }

    // `at`: the line of the text it stands on.
    bool addLine(const NumberedLine& line, std::size_t at) {
        std::vector<u8>& out = read_.program.basic;
        if (!pending.raw.empty()) {
            out.insert(out.end(), pending.raw.begin(), pending.raw.end());
            pending = {};
            return true;
        }
        TokenisedLine made = tokeniseLine(line.content, {}, dialect);
        // Its length has 16 bits: a longer line would be stored as another.
        if (made.body.size() > 0xFFFF)
            return fail(at, "the line takes " + groupedNumber(made.body.size()) +
                                " bytes tokenised; a BASIC line holds at most 65,535");
        for (const auto& [index, bytes] : pending.numbers)
            if (index < made.markers.size())
                std::copy(bytes.begin(), bytes.end(), made.body.begin() + static_cast<std::ptrdiff_t>(made.markers[index]) + 1);
        const unsigned number = pending.number.value_or(line.number);
        const std::size_t length = made.body.size();
        out.push_back(static_cast<u8>(number >> 8));
        out.push_back(static_cast<u8>(number & 0xFF));
        out.push_back(static_cast<u8>(length & 0xFF));
        out.push_back(static_cast<u8>(length >> 8 & 0xFF));
        out.insert(out.end(), made.body.begin(), made.body.end());
        pending = {};
        return true;
    }

    // "#autostart N" of the Next's text.
    void autostart(std::string_view text) {
        if (const auto numbered = numberedLine(text)) startLine = static_cast<u16>(numbered->number);
    }

    bool next() const { return dialect.id == DialectId::Next; }

    // "# zmakebas -a N -n "NAME" ...": the autostart line and the name.
    void command(std::string_view text) {
        if (const std::size_t a = text.find(" -a "); a != std::string_view::npos)
            if (const auto numbered = numberedLine(text.substr(a + 4)); numbered && numbered->number < 65536)
                startLine = static_cast<u16>(numbered->number);
        if (const std::size_t n = text.find(" -n \""); n != std::string_view::npos) {
            const std::size_t close = text.find('"', n + 5);
            if (close != std::string_view::npos) read_.name = std::string(text.substr(n + 5, close - n - 5));
            std::replace(read_.name.begin(), read_.name.end(), '\t', ' ');
        }
    }

    std::string title() const {
        char text[80];
        std::snprintf(text, sizeof text, "TEXT: %-10.10s  SIZE: %-5u  BASIC SIZE: %-5u", read_.name.c_str(),
                      static_cast<unsigned>(read_.program.basic.size() + read_.program.variables.size()),
                      static_cast<unsigned>(read_.program.basic.size()));
        return withStartLine(text, read_.program.startLine);
    }

    std::string& error;
    const Dialect& dialect;
    std::string_view fallbackName;
    TextProgram read_;
    PendingNotes pending;
    std::optional<u16> startLine;
    std::size_t lastLine = 0;
    bool first = true;
};

}  // namespace

bool looksLikeZmakebasText(std::span<const u8> bytes) {
    if (bytes.empty()) return false;
    const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const bool next = isNextText(all);
    if (!std::all_of(bytes.begin(), bytes.end(), next ? isNextTextByte : isTextByte)) return false;
    if (!next && looksLabelled(all)) return true;
    bool anyLine = false;
    for (const TextLine& line : textLines(all, !next)) {
        const std::string_view text = line.content();
        if (text.starts_with('#') || isBlankText(text)) continue;
        // The number in the first column, as every zmakebas program has it
        // (a listing's right-aligned numbers are not taken for one).
        if (!isDigit(text.front()) || !numberedLine(text)) return false;
        anyLine = true;
    }
    return anyLine;
}

std::optional<TextProgram> readZmakebasText(std::span<const u8> bytes, std::string& error,
                                            std::string_view fallbackName) {
    const std::string_view all(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    if (isNextText(all)) return Reader(error, nextBasic(), fallbackName).read(all);
    if (!looksLabelled(all)) return Reader(error, spectrum48(), fallbackName).read(all);
    const std::optional<std::string> numbered = numberLabels(all, error);
    if (!numbered) return std::nullopt;
    return Reader(error, spectrum48(), fallbackName).read(*numbered);
}
