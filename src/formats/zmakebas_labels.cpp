#include "formats/zmakebas_labels.h"

#include <cctype>
#include <map>
#include <vector>

#include "formats/zmakebas_lines.h"

namespace {

constexpr unsigned kLastLine = 9999;

// A name ends at a blank, a colon or a control character (a carriage
// return inside a line), so that none stands in a message.
bool endsName(char c) { return c == ' ' || c == ':' || static_cast<unsigned char>(c) < 32; }

// "@name:" at the start of `line` (after blanks): the name, and what
// follows the colon.
struct Definition {
    std::string name;
    std::string_view rest;
};

std::optional<Definition> definitionIn(std::string_view line) {
    line = trimmedStart(line);
    if (!line.starts_with('@')) return std::nullopt;
    std::size_t end = 1;
    while (end < line.size() && !endsName(line[end])) ++end;
    if (end == 1 || end == line.size() || line[end] != ':') return std::nullopt;
    return Definition{std::string(line.substr(1, end - 1)), line.substr(end + 1)};
}

bool isHeading(std::string_view line) { return line.starts_with("# zmakebas"); }

// The number after `option` (" -s ") on the heading line, if it is there.
std::optional<unsigned> headingNumber(std::string_view heading, std::string_view option) {
    const std::size_t at = heading.find(option);
    if (at == std::string_view::npos) return std::nullopt;
    unsigned value = 0;
    std::size_t i = at + option.size();
    const std::size_t first = i;
    for (; i < heading.size() && heading[i] >= '0' && heading[i] <= '9' && value <= kLastLine; ++i)
        value = value * 10 + static_cast<unsigned>(heading[i] - '0');
    return i == first ? std::nullopt : std::optional<unsigned>(value);
}

// "rem" as a word outside strings, where a REM's text begins: labels are
// not looked for after it.
std::size_t remAt(std::string_view text) {
    bool inString = false;
    for (std::size_t i = 0; i + 3 <= text.size(); ++i) {
        if (text[i] == '"') inString = !inString;
        if (inString || (i > 0 && text[i - 1] != ' ' && text[i - 1] != ':')) continue;
        const std::string_view word = text.substr(i, 3);
        const bool rem = (word[0] | 0x20) == 'r' && (word[1] | 0x20) == 'e' && (word[2] | 0x20) == 'm';
        if (rem && (i + 3 == text.size() || !std::isalpha(static_cast<unsigned char>(text[i + 3])))) return i;
    }
    return text.size();
}

}  // namespace

bool looksLabelled(std::string_view all) {
    bool defined = false;
    for (const TextLine& line : textLines(all)) {
        const std::string_view text = line.content();
        if (line.number == 1 && isHeading(text)) return text.find(" -l") != std::string_view::npos;
        if (text.starts_with('#') || isBlankText(text)) continue;
        const std::string_view start = trimmedStart(text);
        if (start.front() >= '0' && start.front() <= '9') return false;
        defined = defined || definitionIn(text).has_value();
    }
    return defined;
}

namespace {

// The numbers of the program's lines and of its labels, and each program
// line's text behind its label.
struct Numbered {
    std::map<std::string, unsigned> labels;
    std::vector<std::pair<const TextLine*, std::string_view>> program;

    std::optional<unsigned> lineOf(std::string_view name) const {
        const auto found = labels.find(std::string(name));
        return found == labels.end() ? std::nullopt : std::optional<unsigned>(found->second);
    }
};

std::nullopt_t failed(std::string& error, std::size_t line, const std::string& what) {
    error = "line " + std::to_string(line) + " of the text: " + what;
    return std::nullopt;
}

std::optional<Numbered> numbered(const std::vector<TextLine>& lines, unsigned start, unsigned step, std::string& error) {
    Numbered n;
    unsigned number = start;
    for (const TextLine& line : lines) {
        std::string_view text = line.content();
        if (text.starts_with('#') || isBlankText(text)) continue;
        if (const std::optional<Definition> label = definitionIn(text)) {
            if (!n.labels.emplace(label->name, number).second)
                return failed(error, line.number, "label @" + label->name + " named twice");
            text = label->rest;
            if (isBlankText(text)) continue;  // it names the next line
        }
        if (number > kLastLine) return failed(error, line.number, "line numbers pass " + std::to_string(kLastLine));
        n.program.emplace_back(&line, trimmedStart(text));
        number += step;
    }
    return n;
}

// The heading with the label its -a names made a number.
std::optional<std::string> headingNumbered(std::string head, const Numbered& n, std::string& error) {
    const std::size_t a = head.find(" -a @");
    if (a == std::string::npos) return head;
    std::size_t end = a + 5;
    while (end < head.size() && !endsName(head[end])) ++end;
    const std::optional<unsigned> line = n.lineOf(std::string_view(head).substr(a + 5, end - a - 5));
    if (!line) return failed(error, 1, "no label " + head.substr(a + 4, end - a - 4));
    head.replace(a + 4, end - a - 4, std::to_string(*line));
    return head;
}

// A program line's text with each reference to a label (outside its REM)
// made the label's number.
std::optional<std::string> referencesNumbered(std::string_view text, std::size_t lineNumber, const Numbered& n,
                                              std::string& error) {
    std::string out;
    const std::size_t rem = remAt(text);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '@' || i >= rem) {
            out += text[i];
            continue;
        }
        std::size_t end = i + 1;
        while (end < text.size() && !endsName(text[end])) ++end;
        const std::string_view name = text.substr(i + 1, end - i - 1);
        const std::optional<unsigned> target = n.lineOf(name);
        if (!target) return failed(error, lineNumber, "no label @" + std::string(name));
        out += std::to_string(*target);
        i = end - 1;
    }
    return out;
}

}  // namespace

std::optional<std::string> numberLabels(std::string_view all, std::string& error) {
    const std::vector<TextLine> lines = textLines(all);
    const std::string_view heading = !lines.empty() && isHeading(lines[0].content()) ? lines[0].content() : "";
    const unsigned start = headingNumber(heading, " -s ").value_or(10);
    const unsigned step = headingNumber(heading, " -i ").value_or(2);
    // First the numbers: each program line's, and each label's; then the
    // text with each reference made a number.
    const std::optional<Numbered> n = numbered(lines, start, step, error);
    if (!n) return std::nullopt;
    std::string out;
    if (!heading.empty()) {
        const std::optional<std::string> head = headingNumbered(std::string(heading), *n, error);
        if (!head) return std::nullopt;
        out += *head + "\n";
    }
    unsigned number = start;
    for (const auto& [line, text] : n->program) {
        const std::optional<std::string> body = referencesNumbered(text, line->number, *n, error);
        if (!body) return std::nullopt;
        out += std::to_string(number) + " " + *body + "\n";
        number += step;
    }
    return out;
}
