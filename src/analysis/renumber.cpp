#include "analysis/renumber.h"

#include <algorithm>
#include <charconv>

#include "analysis/code_moves.h"
#include "analysis/machine_code.h"
#include "analysis/references.h"
#include "basic/numbers.h"
#include "basic/dialect.h"
#include "basic/tokens.h"
#include "formats/hobeta.h"

namespace {

constexpr std::size_t kLineHeader = 4;  // number (high byte first), length
constexpr std::size_t kNumberBytes = 5;
// A line number from here on is where the machine's program ends: its top
// bits mark the variables area.

// Where each line's bytes stand, walked as the listing walks the program
// (`starts`): its body up to the next line, the last one's up to where its
// length says (the rest of the program when that is past the end).
// `whole`: its length field says where it ends.
struct LineSpan {
    std::size_t at, bodyBegin, bodyEnd;
    bool whole;
};

std::vector<LineSpan> linesOf(std::span<const u8> program, std::span<const std::size_t> starts) {
    std::vector<LineSpan> lines;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const std::size_t at = starts[i], begin = at + kLineHeader;
        const std::size_t size = program[at + 2] | program[at + 3] << 8;
        const bool fits = size >= 2 && size <= program.size() - begin;
        const std::size_t end = i + 1 < starts.size() ? starts[i + 1] : fits ? begin + size : program.size();
        lines.push_back({at, begin, end, fits && begin + size == end});
    }
    return lines;
}

// Bytes [begin, end) of the program to be replaced by `bytes`.
struct Edit {
    std::size_t begin, end;
    std::vector<u8> bytes;
};

// The target's new text: digits and their hidden number, or the string of
// VAL "n".
Edit editFor(std::span<const u8> program, const Dialect& d, const Reference& ref, u16 to) {
    const std::string digits = std::to_string(to);
    Edit edit{ref.at, ref.at, std::vector<u8>(digits.begin(), digits.end())};
    if (ref.form == TargetForm::Digits) {
        std::size_t marker = ref.at;
        while (program[marker] != d.numberMarker) ++marker;
        edit.end = marker + 1 + kNumberBytes;
        u8 hidden[kNumberBytes];
        storeSmallInteger(to, hidden);
        edit.bytes.push_back(d.numberMarker);
        edit.bytes.insert(edit.bytes.end(), hidden, hidden + kNumberBytes);
    } else {
        std::size_t open = ref.at;
        while (program[open] != d.quote) ++open;
        std::size_t close = open + 1;
        while (program[close] != d.quote) ++close;
        edit.begin = open + 1;
        edit.end = close;
    }
    return edit;
}

// How a reference reads in a warning: "GO TO 25", "GO SUB VAL "25"".
std::string written(const Reference& ref) {
    const std::string target = ref.form == TargetForm::Val ? "VAL \"" + ref.digits + "\"" : ref.digits;
    return keywordText(ref) + (target.empty() ? "" : " " + target);
}

// What renumbering has to say of its references: one message for each
// line and kind of fault, however many references of the line share it
// (code read as a line can hold dozens).
enum class Fault { Computed, Damaged, PastLast, NoLine, HidAnother };

class Warnings {
public:
    void add(const Reference& ref, Fault fault, std::string text) {
        for (Said& s : said_)
            if (s.lineIndex == ref.lineIndex && s.fault == fault) {
                ++s.more;
                return;
            }
        said_.push_back({ref.lineIndex, ref.line, fault, std::move(text), 0});
    }

    // "line 20 (was 200): GO TO x is computed; left as it is (and 3 more
    // like it there)"; `lines` gives a line's new number.
    template <class Lines>
    void appendTo(std::vector<std::string>& warnings, const Lines& lines) const {
        for (const Said& s : said_)
            warnings.push_back("line " + std::to_string(lines.numberOf(s.lineIndex)) + " (was " + std::to_string(s.line) +
                               "): " + s.text +
                               (s.more == 0 ? "" : " (and " + std::to_string(s.more) + " more like it there)"));
    }

private:
    struct Said {
        std::size_t lineIndex;
        u16 line;
        Fault fault;
        std::string text;
        std::size_t more;
    };
    std::vector<Said> said_;
};

class Renumberer {
public:
    Renumberer(std::span<const u8> program, RenumberSteps steps, const Dialect& d)
        : program_(program), dialect_(d), steps_(steps), xref_(collectReferences(program, d)), lines_(linesOf(program, xref_.lineStarts)),
          landings_(xref_.lineNumbers),
          count_(static_cast<std::size_t>(
              std::find_if(xref_.lineNumbers.begin(), xref_.lineNumbers.end(),
                           [](u16 n) { return n > kLastLineNumber; }) -
              xref_.lineNumbers.begin())) {}

    std::string refusal() const {
        if (count_ == 0) return {};
        const unsigned last = steps_.start + static_cast<unsigned>(count_ - 1) * steps_.step;
        if (last <= kHighestTypedLine) return {};
        return "numbering " + std::to_string(count_) + " lines from " + std::to_string(steps_.start) +
               " in steps of " + std::to_string(steps_.step) + " would reach " + std::to_string(last) +
               ", above " + std::to_string(kHighestTypedLine);
    }

    // Lines from the first numbered 16384 or more on are not the machine's
    // program (it ends there): they keep their numbers.
    u16 numberOf(std::size_t line) const {
        if (line >= count_) return static_cast<u16>(program_[lines_[line].at] << 8 | program_[lines_[line].at + 1]);
        return static_cast<u16>(steps_.start + line * steps_.step);
    }

    // Where a target goes: the new number of the line it lands on; past the
    // last line it stays past it, so the program still ends there.
    u16 moved(u16 target) const {
        const std::size_t landing = landings_.of(target);
        if (landing < count_) return numberOf(landing);
        if (count_ == 0) return target;
        const unsigned past = numberOf(count_ - 1) + 1u;
        return static_cast<u16>(std::max<unsigned>(target, past));
    }

    std::vector<Edit> edits(std::vector<std::string>& warnings) const {
        std::vector<Edit> edits;
        Warnings said;
        for (const Reference& ref : xref_.references) {
            // PROC names its procedure, not a line: nothing to move.
            if (ref.form == TargetForm::Procedure) continue;
            if (ref.computed) {
                said.add(ref, Fault::Computed, written(ref) + " is computed; left as it is");
                continue;
            }
            // A line whose length does not say where it ends (it runs past
            // the program, or its numbers past it) is no line the machine
            // lists: what looks like a reference there is most likely code,
            // whose bytes must stay where they are.
            if (!lines_[ref.lineIndex].whole) {
                said.add(ref, Fault::Damaged, written(ref) + " stands in a damaged line; left as it is");
                continue;
            }
            const u16 to = moved(ref.target);
            if (ref.missing && ref.landing >= count_)
                said.add(ref, Fault::PastLast, written(ref) + " is past the last line; now " + std::to_string(to) + ", still past it");
            else if (ref.missing)
                said.add(ref, Fault::NoLine, written(ref) + " names no line; now " + std::to_string(to) + ", the line it went on to");
            else if (ref.digitsDiffer)
                said.add(ref, Fault::HidAnother,
                         written(ref) + " hid another number; digits and hidden number now " + std::to_string(to));
            edits.push_back(editFor(program_, dialect_, ref, to));
        }
        said.appendTo(warnings, *this);
        std::stable_sort(edits.begin(), edits.end(), [](const Edit& a, const Edit& b) { return a.begin < b.begin; });
        return edits;
    }

    std::vector<u8> rewritten(const std::vector<Edit>& edits) const {
        std::vector<u8> out;
        out.reserve(program_.size() + edits.size() * 4);
        auto edit = edits.begin();
        for (std::size_t i = 0; i < lines_.size(); ++i) {
            const LineSpan& line = lines_[i];
            const std::size_t head = out.size();
            out.insert(out.end(), {static_cast<u8>(numberOf(i) >> 8), static_cast<u8>(numberOf(i) & 0xFF),
                                   program_[line.at + 2], program_[line.at + 3]});
            std::size_t from = line.bodyBegin;
            long delta = 0;
            for (; edit != edits.end() && edit->begin < line.bodyEnd; ++edit) {
                // Edits come in the order of their bytes, never overlap and
                // lie within their line; one that would not (bytes of a
                // damaged program read otherwise by the references) is left
                // out.
                if (edit->begin < from || edit->end > line.bodyEnd) continue;
                out.insert(out.end(), program_.begin() + static_cast<long>(from), program_.begin() + static_cast<long>(edit->begin));
                out.insert(out.end(), edit->bytes.begin(), edit->bytes.end());
                delta += static_cast<long>(edit->bytes.size()) - static_cast<long>(edit->end - edit->begin);
                from = edit->end;
            }
            out.insert(out.end(), program_.begin() + static_cast<long>(from), program_.begin() + static_cast<long>(line.bodyEnd));
            const u16 length = static_cast<u16>((program_[line.at + 2] | program_[line.at + 3] << 8) + delta);
            out[head + 2] = static_cast<u8>(length & 0xFF);
            out[head + 3] = static_cast<u8>(length >> 8);
        }
        // Bytes too few for a line after the last one stay as they are.
        const std::size_t end = lines_.empty() ? 0 : lines_.back().bodyEnd;
        out.insert(out.end(), program_.begin() + static_cast<long>(end), program_.end());
        return out;
    }

private:
    std::span<const u8> program_;
    const Dialect& dialect_;
    RenumberSteps steps_;
    CrossReferences xref_;
    std::vector<LineSpan> lines_;
    Landings landings_;
    std::size_t count_;  // the lines the machine runs
};

}  // namespace

namespace {

// A whole number from `lowest` to 9999, all digits.
std::optional<u16> lineNumberIn(std::string_view text, unsigned lowest) {
    unsigned n = 0;
    const auto [stop, problem] = std::from_chars(text.data(), text.data() + text.size(), n);
    if (text.empty() || problem != std::errc{} || stop != text.data() + text.size() || n < lowest ||
        n > kHighestTypedLine)
        return std::nullopt;
    return static_cast<u16>(n);
}

}  // namespace

std::optional<RenumberSteps> parseRenumberSteps(std::string_view text) {
    // Nothing typed: the steps everyone renumbers by.
    if (text.find_first_not_of(' ') == std::string_view::npos) return RenumberSteps{};
    const std::size_t comma = text.find(',');
    const std::optional<u16> start = lineNumberIn(text.substr(0, comma), 0);
    const std::optional<u16> step =
        comma == std::string_view::npos ? std::optional<u16>(RenumberSteps{}.step) : lineNumberIn(text.substr(comma + 1), 1);
    if (!start || !step) return std::nullopt;
    return RenumberSteps{*start, *step};
}

Renumbered renumberProgram(std::span<const u8> program, std::optional<u16> autostart, RenumberSteps steps,
                           const Dialect& d) {
    const Renumberer renumberer(program, steps, d);
    Renumbered out;
    out.error = renumberer.refusal();
    if (!out.error.empty()) return out;
    out.basic = renumberer.rewritten(renumberer.edits(out.warnings));
    if (autostart) out.autostart = renumberer.moved(*autostart);
    return out;
}

std::string_view renumberRefusal(const Program& program) {
    // A moved target's hidden number is written in the Spectrum's small
    // integer form, which the ZX81 does not have.
    return program.dialect->id == DialectId::Zx81 ? "a ZX81 program is not renumbered" : "";
}

std::string renumber(Program& program, RenumberSteps steps, std::vector<std::string>& warnings) {
    if (const std::string_view refusal = renumberRefusal(program); !refusal.empty()) return std::string(refusal);
    Renumbered made = renumberProgram(program.basic, autostartOf(program), steps, *program.dialect);
    if (!made.error.empty()) return made.error;
    const Program before = program;
    program.basic = std::move(made.basic);
    const u16 old = program.startLine;
    program.startLine = made.autostart.value_or(0);
    program.startsAtLineZero = made.autostart == 0;
    // The title names the autostart line at its end.
    if (const std::size_t at = program.title.rfind("  START LINE: " + std::to_string(old)); made.autostart && at != std::string::npos)
        program.title = withStartLine(program.title.substr(0, at), program.startLine);
    program.title = withBasicSize(program.title, program.basic.size());
    warnings.insert(warnings.end(), made.warnings.begin(), made.warnings.end());
    const std::vector<std::string> moved = codeMoves(before, program);
    warnings.insert(warnings.end(), moved.begin(), moved.end());
    return {};
}
