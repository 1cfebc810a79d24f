#include "analysis/references.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>
#include <optional>

#include "basic/decoder.h"
#include "basic/numbers.h"

namespace {

constexpr double kHighestLine = 65535;
// The most bytes a hidden number takes in any dialect.
constexpr std::size_t kMostNumberBytes = 5;

bool takesLineNumber(const Dialect& d, u8 code) {
    const auto& targets = d.codes.lineTargets;
    return code != 0 && std::find(targets.begin(), targets.end(), code) != targets.end();
}

// The bytes of one line's body, [begin, end) of the program.
struct Body {
    std::span<const u8> program;
    std::size_t end;
    const Dialect& d;

    // The byte at p in ASCII, 0 for none: the ZX81 has digits and blanks
    // of its own.
    char ascii(std::size_t p) const { return d.ascii[program[p]]; }
    std::size_t skipSpaces(std::size_t p) const {
        while (p < end && ascii(p) == ' ') ++p;
        return p;
    }
    // Past spaces and colour controls with their parameter (GO TO
    // [INVERSE 1]VAL "5000"): they colour the listing, the expression
    // starts behind them.
    std::size_t skipFiller(std::size_t p) const {
        for (;;) {
            p = skipSpaces(p);
            if (p >= end || d.classOf(program[p]) != kColourByte) return p;
            p += 1 + d.parameterBytes(program[p]);
        }
    }
    // Nothing but spaces before the statement ends at p.
    bool statementEndsAt(std::size_t p) const {
        p = skipSpaces(p);
        return p == end || program[p] == d.colon || program[p] == d.enter;
    }
};

// A procedure's name: letters, digits and underscores.
std::string procedureName(const Body& body, std::size_t p) {
    std::size_t q = p;
    while (q < body.end && (std::isalnum(body.program[q]) || body.program[q] == '_')) ++q;
    return {body.program.begin() + static_cast<std::ptrdiff_t>(p), body.program.begin() + static_cast<std::ptrdiff_t>(q)};
}

std::string folded(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool isDigitChar(char c) { return (c >= '0' && c <= '9') || c == '.'; }
bool isLiteralChar(char c) { return isDigitChar(c) || c == ' ' || c == 'E' || c == 'e' || c == '+' || c == '-'; }

// Text of [begin, end) in ASCII without spaces at either end (a byte
// without an ASCII form as '?'); packed: without any.
std::string trimmed(const Body& body, std::size_t begin, std::size_t end) {
    while (begin < end && body.ascii(begin) == ' ') ++begin;
    while (end > begin && body.ascii(end - 1) == ' ') --end;
    std::string text;
    for (std::size_t p = begin; p < end; ++p) text += body.ascii(p) != 0 ? body.ascii(p) : '?';
    return text;
}
std::string packed(std::string text) {
    std::erase(text, ' ');
    return text;
}

// "100" and its hidden number, the whole of the statement's argument.
bool readDigitsTarget(const Body& body, std::size_t p, Reference& ref) {
    std::size_t q = p;
    while (q < body.end && isLiteralChar(body.ascii(q))) ++q;
    const std::size_t numberBytes = body.d.numberBytes;
    if (q + numberBytes >= body.end || body.program[q] != body.d.numberMarker) return false;
    if (!body.statementEndsAt(q + 1 + numberBytes)) return false;
    u8 bytes[kMostNumberBytes] = {};
    std::copy_n(body.program.begin() + static_cast<std::ptrdiff_t>(q + 1), numberBytes, bytes);
    ref.form = TargetForm::Digits;
    ref.digits = trimmed(body, p, q);
    ref.value = storedValue(bytes);
    const std::optional<double> shown = readDigits(packed(ref.digits));
    ref.digitsDiffer = !shown || !printsAlike(*shown, ref.value);
    return true;
}

// VAL "100", the whole of the statement's argument.
bool readValTarget(const Body& body, std::size_t p, Reference& ref) {
    const std::size_t open = body.skipSpaces(p + 1);
    if (open >= body.end || body.program[open] != body.d.quote) return false;
    std::size_t close = open + 1;
    while (close < body.end && body.program[close] != body.d.quote) ++close;
    if (close >= body.end || !body.statementEndsAt(close + 1)) return false;
    std::string text = trimmed(body, open + 1, close);
    const std::optional<double> value = readDigits(packed(text));
    if (!value) return false;
    ref.form = TargetForm::Val;
    ref.digits = std::move(text);
    ref.value = *value;
    return true;
}

// Reads the argument that starts at p; the reference is computed unless
// its value is a line number.
void readTarget(const Body& body, std::size_t p, Reference& ref) {
    const u8 first = body.program[p];
    const bool known = (isDigitChar(body.ascii(p)) && readDigitsTarget(body, p, ref)) ||
                       (first == body.d.codes.val && readValTarget(body, p, ref));
    if (!known) return;
    // Rounded to the nearest line as the ROM does, by floor(value + 0.5):
    // for the values that can name a line, truncating is the floor.
    const double shifted = ref.value + 0.5;
    if (!(shifted >= 0 && shifted < kHighestLine + 1)) return;
    ref.computed = false;
    ref.target = static_cast<u16>(shifted);
}

// Where each reference lands: the machine looks for the first line, in
// program order, numbered the target or more.
void land(std::vector<Reference>& references, const std::vector<u16>& numbers) {
    const Landings landings(numbers);
    for (Reference& ref : references) {
        if (ref.computed || ref.form == TargetForm::Procedure) continue;
        ref.landing = landings.of(ref.target);
        ref.missing = ref.landing == Reference::kPastEnd || numbers[ref.landing] != ref.target;
    }
}

}  // namespace

Landings::Landings(std::span<const u16> numbers) : highest_(numbers.size()) {
    u16 top = 0;
    for (std::size_t i = 0; i < numbers.size(); ++i) highest_[i] = top = std::max(top, numbers[i]);
}

std::size_t Landings::of(u16 target) const {
    const auto it = std::lower_bound(highest_.begin(), highest_.end(), target);
    return it == highest_.end() ? Reference::kPastEnd : static_cast<std::size_t>(it - highest_.begin());
}

std::span<const std::size_t> CrossReferences::referrers(std::size_t lineIndex) const {
    if (lineIndex + 1 >= starts_.size()) return {};
    return std::span<const std::size_t>(byLanding_).subspan(starts_[lineIndex],
                                                              starts_[lineIndex + 1] - starts_[lineIndex]);
}

// A counting sort of the references by landing line, stable, so each
// line's group stays in program order.
void CrossReferences::indexLandings() {
    starts_.assign(lineNumbers.size() + 1, 0);
    for (const Reference& ref : references)
        if (ref.landing != Reference::kPastEnd) ++starts_[ref.landing + 1];
    for (std::size_t i = 1; i < starts_.size(); ++i) starts_[i] += starts_[i - 1];
    byLanding_.resize(starts_.back());
    std::vector<std::size_t> next(starts_.begin(), starts_.end() - 1);
    for (std::size_t i = 0; i < references.size(); ++i)
        if (references[i].landing != Reference::kPastEnd) byLanding_[next[references[i].landing]++] = i;
}

// The statement keyword tells LINE behind SAVE from LINE behind INPUT.
void ReferenceCollector::keyword(const KeywordSite& site) {
    if (site.lineIndex != lineIndex_ || site.statement != statement_) {
        lineIndex_ = site.lineIndex;
        statement_ = site.statement;
        statementKeyword_ = 0;
    }
    if (statementKeyword_ == 0 && d_->keyword(site.code).type == 1) statementKeyword_ = site.code;
    const bool saveLine = site.code == d_->codes.line && statementKeyword_ == d_->codes.save;
    if (takesLineNumber(*d_, site.code) || saveLine) add(site);
    if (d_->codes.proc == 0) return;
    if (site.code == d_->codes.proc) addProcedure(site);
    if (site.code == d_->codes.defproc) {
        const Body body{program_, site.bodyEnd, *d_};
        const std::size_t at = body.skipSpaces(site.at + 1);
        definitions_.push_back({folded(procedureName(body, at)), site.lineIndex});
    }
}

// PROC and the name behind it; the procedure lands on the line that
// defines it, once every line is read.
void ReferenceCollector::addProcedure(const KeywordSite& site) {
    const Body body{program_, site.bodyEnd, *d_};
    Reference ref;
    ref.lineIndex = site.lineIndex;
    ref.line = site.basicLine;
    ref.statement = site.statement;
    ref.keyword = site.code;
    ref.keywordName = std::string(d_->keywordName(site.code));
    ref.at = body.skipSpaces(site.at + 1);
    ref.offset = ref.at - site.bodyBegin;
    ref.form = TargetForm::Procedure;
    ref.digits = procedureName(body, ref.at);
    if (ref.digits.empty()) return;
    xref_.references.push_back(std::move(ref));
}

// The first definition of each name counts, as the Next finds it.
void ReferenceCollector::landProcedures() {
    for (Reference& ref : xref_.references) {
        if (ref.form != TargetForm::Procedure) continue;
        const std::string name = folded(ref.digits);
        const auto def = std::find_if(definitions_.begin(), definitions_.end(),
                                      [&](const Definition& d) { return d.name == name; });
        ref.computed = def == definitions_.end();
        if (ref.computed) continue;
        ref.landing = def->lineIndex;
        ref.target = xref_.lineNumbers[ref.landing];
    }
}

void ReferenceCollector::add(const KeywordSite& site) {
    const Body body{program_, site.bodyEnd, *d_};
    if (body.statementEndsAt(site.at + 1)) return;
    Reference ref;
    ref.lineIndex = site.lineIndex;
    ref.line = site.basicLine;
    ref.statement = site.statement;
    ref.keyword = site.code;
    ref.keywordName = site.code == d_->codes.line ? "SAVE LINE" : std::string(d_->keywordName(site.code));
    ref.at = std::min(body.skipFiller(site.at + 1), body.end);
    ref.offset = ref.at - site.bodyBegin;
    if (ref.at < body.end) readTarget(body, ref.at, ref);
    xref_.references.push_back(std::move(ref));
}

CrossReferences ReferenceCollector::finish(const DecodedProgram& decoded) {
    xref_.lineNumbers.reserve(decoded.lines().size());
    xref_.lineStarts.reserve(decoded.lines().size());
    for (const DecodedProgram::Line& line : decoded.lines()) {
        xref_.lineNumbers.push_back(line.basicLine);
        xref_.lineStarts.push_back(line.at);
    }
    land(xref_.references, xref_.lineNumbers);
    landProcedures();
    xref_.indexLandings();
    return std::move(xref_);
}

CrossReferences collectReferences(std::span<const u8> program, const Dialect& dialect) {
    // With every other switch off the pass shows the least and passes over
    // comments; it keeps a reference to the switches.
    const DisplayFlags flags;
    DecodedProgram scratch;
    Decoder decoder(program, dialect, flags, scratch);
    ReferenceCollector collector(program, dialect);
    decoder.onKeyword([&](const KeywordSite& site) { collector.keyword(site); });
    decoder.decodeBasic();
    return collector.finish(scratch);
}

std::string keywordText(const Reference& reference) { return reference.keywordName; }
