#include "export/zmakebas.h"

#include <algorithm>
#include <cstdlib>

#include "analysis/machine_code.h"
#include "basic/audit.h"
#include "export/next_text.h"
#include "export/zmakebas_line.h"
#include "export/zmakebas_notes.h"
#include "basic/tokens.h"
#include "formats/zmakebas_text.h"

namespace {

// zmakebas writes the Spectrum's own BASIC.
const Dialect& basic() { return spectrum48(); }
constexpr int kLastLine = 9999;       // the highest zmakebas takes
// The longest text line zmakebas reads (line number and content, without
// the line end); a longer one stops it with "line too big for input
// buffer". Lines joined by its backslash continuation count together, so
// splitting does not help.
constexpr std::size_t kLongestLine = 2029;

std::string trimmed(std::string_view name) {
    while (name.ends_with(' ')) name.remove_suffix(1);
    return std::string(name);
}

// `name` with every character but letters, digits and `keep` as '_'.
std::string safe(std::string_view name, std::string_view keep) {
    std::string text(name);
    for (char& c : text)
        if (!std::isalnum(static_cast<unsigned char>(c)) && keep.find(c) == std::string_view::npos) c = '_';
    return text;
}

std::string lineWarning(unsigned line, const std::string& what) { return "line " + std::to_string(line) + ": " + what; }

struct Walk {
    std::span<const u8> program;
    std::vector<AuditEntry> numbers;
    ZmakebasText result;
    int lastWritten = -1;  // the last line number written
};

// The number the line is written under: its own, or the one after the
// last written when zmakebas would not take its own; -1 when none is left.
int writtenNumber(Walk& walk, unsigned number) {
    if (static_cast<int>(number) <= kLastLine && static_cast<int>(number) > walk.lastWritten) return static_cast<int>(number);
    const int instead = walk.lastWritten + 1;
    const std::string why = "zmakebas takes rising line numbers up to 9999; ";
    if (instead > kLastLine) {
        walk.result.warnings.push_back(lineWarning(number, why + "the line is left out (as a comment)"));
        return -1;
    }
    walk.result.warnings.push_back(lineWarning(number, why + "written as line " + std::to_string(instead)));
    return instead;
}

// Writes the line at `pos`; returns where the next starts.
std::size_t writeLine(Walk& walk, std::size_t pos) {
    const auto& p = walk.program;
    const Dialect::LineHead head = basic().lineHead(&p[pos]);
    const unsigned number = head.number;
    const std::size_t length = head.length;
    const std::size_t begin = pos + Dialect::kLineHeadBytes;
    std::size_t end = begin + length;
    if (end > p.size()) {
        walk.result.warnings.push_back(lineWarning(
            number, "its length " + std::to_string(length) + " runs past the end of the program; the line ends there"));
        end = p.size();
    }
    std::size_t contentEnd = end;
    if (end > begin && p[end - 1] == basic().enter)
        --contentEnd;
    else
        walk.result.warnings.push_back(lineWarning(number, "it does not end with ENTER; zmakebas adds one"));
    const auto first = std::find_if(walk.numbers.begin(), walk.numbers.end(),
                                    [begin](const AuditEntry& e) { return e.marker >= begin; });
    const auto last = std::find_if(first, walk.numbers.end(), [end](const AuditEntry& e) { return e.marker >= end; });
    const int written = writtenNumber(walk, number);
    std::string out = written < 0 ? "# " + std::to_string(number) : std::to_string(written);
    out += ' ';
    const std::size_t contentStart = out.size();
    zmb::appendLine({p, begin, contentEnd, static_cast<u16>(number), std::span<const AuditEntry>(first, last)}, out,
                    walk.result.warnings);
    if (const std::size_t size = out.size(); size > kLongestLine)
        walk.result.warnings.push_back(lineWarning(
            number, "its text is " + std::to_string(size) + " characters, longer than the " +
                        std::to_string(kLongestLine) + " zmakebas reads in one line; zmakebas will refuse it"));
    walk.result.text += zmb::lineNotes(p.subspan(pos, end - pos), written, std::string_view(out).substr(contentStart), basic());
    walk.result.text += out;
    walk.result.text += '\n';
    if (written >= 0) walk.lastWritten = written;
    return end;
}

// "USR 23893" or "USR VAL \"23893\"", as the line has it.
std::string usrText(const UsrCall& call) {
    const std::string target = std::to_string(call.target);
    return call.marker != 0 ? "USR " + target : "USR VAL \"" + target + "\"";
}

// A warning for each literal USR call into the program, which moves with
// it from PROG `program.prog` to the tape's.
void originWarnings(const Program& program, std::vector<std::string>& warnings) {
    if (program.prog == kProgFor48K) return;
    const long shift = static_cast<long>(program.prog) - kProgFor48K;
    const std::string moved = "; zmakebas's tape loads it at PROG " + std::to_string(kProgFor48K) + ", " +
                              std::to_string(std::labs(shift)) + (shift > 0 ? " bytes lower" : " bytes higher") +
                              ", and the call misses";
    for (const UsrCall& call : usrCalls(program.basic, *program.dialect))
        if (blockAt(program, call.target))
            warnings.push_back(lineWarning(call.basicLine, usrText(call) + " calls into the program at PROG " +
                                                               std::to_string(program.prog) + moved));
}

}  // namespace

std::string zmakebasCommand(std::string_view name, std::optional<u16> startLine) {
    const std::string shown = trimmed(name);
    std::string file = safe(shown, "._-");
    if (file.empty()) file = "program";
    std::string command = "# zmakebas";
    if (startLine) command += " -a " + std::to_string(*startLine);
    if (!shown.empty()) command += " -n \"" + safe(shown, " ._-+") + "\"";
    return command + " -o " + file + ".tap this.bas\n";
}

std::string zmakebasLine(std::span<const u8> program, std::size_t offset) {
    Walk walk{program, programNumbers(program), {}};
    writeLine(walk, offset);
    // The text's last line is the BASIC line (the notes stand before it),
    // under the number zmakebas would be given: the line's own goes there.
    std::string_view text = walk.result.text;
    text.remove_suffix(1);
    text.remove_prefix(text.rfind('\n') + 1);
    if (text.starts_with("# ")) text.remove_prefix(2);
    const unsigned number = static_cast<unsigned>(program[offset] << 8 | program[offset + 1]);
    return std::to_string(number) + std::string(text.substr(text.find(' ')));
}

ZmakebasText zmakebasProgram(std::span<const u8> program, std::string_view name, std::optional<u16> startLine) {
    Walk walk{program, programNumbers(program), {}};
    walk.result.text = zmakebasCommand(name, startLine);
    std::size_t pos = 0;
    while (pos + Dialect::kLineHeadBytes <= program.size()) pos = writeLine(walk, pos);
    if (pos < program.size()) {
        walk.result.warnings.push_back("the " + std::to_string(program.size() - pos) +
                                       " bytes after the last line are lost");
        walk.result.text += zmb::byteNotes(text_notes::kAfter, program.subspan(pos));
    }
    return std::move(walk.result);
}

ZmakebasText zmakebasProgram(const Program& program, std::string_view name) {
    // zmakebas knows none of the Next's keywords: its own text form does.
    if (program.dialect->id == DialectId::Next) return nextTextWithNotes(program);
    ZmakebasText made = zmakebasProgram(program.basic, name, autostartOf(program));
    // The variables as SAVE writes them: a snapshot's memory holds their
    // end marker, which a saved file leaves out.
    const std::vector<u8> saved = savedBytes(program);
    made.text += zmb::byteNotes(text_notes::kVariables,
                                std::span<const u8>(saved).subspan(std::min(saved.size(), program.basic.size())));
    originWarnings(program, made.warnings);
    return made;
}
