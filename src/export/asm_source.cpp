#include "export/asm_source.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <span>

#include "analysis/code_areas.h"
#include "analysis/disassembly_text.h"
#include "basic/linebuilder.h"
#include "basic/listing.h"

namespace {

constexpr std::size_t kBytesPerRow = 16;
constexpr std::size_t kLongestComment = 100;

// Printable ASCII as it is, anything else '?', and no longer than a row.
std::string commentText(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (out.size() == kLongestComment) return out + "...";
        const unsigned char u = static_cast<unsigned char>(c);
        if (u < 10) continue;  // the listing's colour markers
        out += u >= 32 && u < 127 ? c : '?';
    }
    return out;
}

void addBytes(std::string& out, std::span<const u8> bytes) {
    for (std::size_t at = 0; at < bytes.size(); at += kBytesPerRow) {
        out += "\tdefb ";
        for (std::size_t i = at; i < bytes.size() && i < at + kBytesPerRow; ++i) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "%s0%02xh", i > at ? "," : "", static_cast<unsigned>(bytes[i]));
            out += hex;
        }
        out += '\n';
    }
}

// Forms z80dasm writes that pasmo does not take (or takes as other bytes):
// they go in as their bytes, the instruction beside them.
bool pasmoTakes(const CodeLine& line, std::span<const u8> bytes) {
    const std::string& t = line.text;
    if (t.find(" & ") != std::string::npos || t.starts_with("sli ") || t == "in f,(c)" || t == "out (c),0")
        return false;
    // A relative jump across the top or the bottom of memory.
    const u8 op = bytes[0];
    if (op == 0x10 || op == 0x18 || op == 0x20 || op == 0x28 || op == 0x30 || op == 0x38) {
        const long reach = long{line.address} + 2 + static_cast<signed char>(bytes[1]);
        return reach >= 0 && reach <= 0xFFFF;
    }
    return true;
}

// An instruction with its target's label in place of the address.
std::string withLabel(const CodeLine& line) {
    if (!line.target || !line.targetLabelled) return line.text;
    char hex[8];
    std::snprintf(hex, sizeof hex, "0%04xh", static_cast<unsigned>(*line.target));
    const std::size_t at = line.text.rfind(hex);
    if (at == std::string::npos) return line.text;
    return line.text.substr(0, at) + line.targetName + line.text.substr(at + 6);
}

void addCode(std::string& out, const CodeArea& area) {
    const TracedCode traced = area.trace();
    for (const CodeLine& line : traced.lines) {
        const std::span<const u8> bytes = std::span<const u8>(area.bytes).subspan(line.offset, line.size);
        switch (line.kind) {
            case CodeLine::Kind::Label: out += line.text + ":\n"; break;
            case CodeLine::Kind::Bytes:
            case CodeLine::Kind::Text: out += '\t' + line.text + '\n'; break;
            case CodeLine::Kind::Code: {
                if (!pasmoTakes(line, bytes)) {
                    addBytes(out, bytes);
                    out.pop_back();
                    out += "\t; " + line.text + '\n';
                    break;
                }
                out += '\t' + withLabel(line);
                if (!line.targetName.empty() && !line.targetLabelled) out += "\t; " + line.targetName;
                out += '\n';
            }
        }
    }
}

// The program text: each line as bytes with its listing, the code REMs'
// bodies and the bytes after the lines as traced code.
void addProgram(std::string& out, const Program& program) {
    Listing listing;
    DisplayFlags flags;
    flags.comments = true;
    listProgram(program.basic, *program.dialect, flags, LineBuilder::kNoWrap, listing);
    const std::vector<LineSpan> lines = programLines(program.basic);
    const std::vector<CodeBlock> rems = codeRems(program);
    const std::size_t end = endOfLines(program.basic);
    const std::span<const u8> basic = program.basic;
    std::size_t rem = 0;
    for (std::size_t i = 0; i < lines.size() && lines[i].begin < end; ++i) {
        const LineSpan& line = lines[i];
        if (listing.firstLine.size() == lines.size())
            out += "; " + commentText(reinterpret_cast<const char*>(listing.list[listing.firstLine[i]])) + '\n';
        // A line whose length runs on past where the program ends stops there.
        const std::size_t stop = std::min(line.bodyEnd, end);
        while (rem < rems.size() && rems[rem].begin < line.begin) ++rem;
        if (rem < rems.size() && rems[rem].begin < stop && rems[rem].end <= stop) {
            const CodeBlock& body = rems[rem];
            addBytes(out, basic.subspan(line.begin, body.begin - line.begin));
            addCode(out, areaOf(program, body));
            addBytes(out, basic.subspan(body.end, stop - body.end));
        } else {
            addBytes(out, basic.subspan(line.begin, stop - line.begin));
        }
    }
    if (const std::optional<CodeBlock> after = afterProgram(program)) {
        out += "; after the program\n";
        addCode(out, areaOf(program, *after));
    }
    if (!program.variables.empty()) {
        out += "; the variables\n";
        addBytes(out, program.variables);
    }
}

}  // namespace

std::string asmSource(const Program& program) {
    std::string out = "; " + commentText(program.title) + "\n";
    out += "; pasmo assembles the program and its variables as they stand from PROG, or\n"
           "; with PART set to 1, 2, ... the CODE files the program loads.\n";
    out += "part\tequ 0\n\n\tif part = 0\n\torg " + std::to_string(program.prog) + "\n";
    addProgram(out, program);
    out += "\tendif\n";
    for (std::size_t i = 0; i < program.codeFiles.size(); ++i) {
        const CodeArea area = codeFileArea(program, i);
        out += "\n; " + commentText(area.heading) + "\n\tif part = " + std::to_string(i + 1) + "\n\torg " +
               std::to_string(area.origin) + "\n";
        addCode(out, area);
        out += "\tendif\n";
    }
    return out;
}
