#include "analysis/disassembly_text.h"

#include <cstdio>

#include "base/split_lines.h"

namespace {

constexpr std::size_t kMnemonicWidth = 33;
constexpr std::size_t kMostBytes = 4;
constexpr std::size_t kLabelIndent = 12;

}  // namespace

const char* const kFlowRule =
    "Code runs from the USR targets (else from a block's first byte) on to the next\n"
    "instruction and to where jumps, calls and restarts go, a conditional one both\n"
    "ways; jp, jr, ret, reti, retn, rst 0, rst 8 and the indirect jp (hl), jp (ix)\n"
    "and jp (iy) end a path. Bytes no path reaches are shown as data.";

std::string codeRow(const CodeLine& line, std::span<const u8> bytes) {
    if (line.kind == CodeLine::Kind::Label) return std::string(kLabelIndent, ' ') + line.text + ':';
    char head[16];
    std::snprintf(head, sizeof head, "%5u %04x  ", static_cast<unsigned>(line.address),
                  static_cast<unsigned>(line.address));
    std::string row = head;
    std::string chars;
    for (std::size_t i = 0; i < kMostBytes; ++i) {
        if (i < bytes.size()) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02x ", static_cast<unsigned>(bytes[i]));
            row += hex;
            chars += bytes[i] >= 32 && bytes[i] < 127 ? static_cast<char>(bytes[i]) : '.';
        } else {
            row += "   ";
        }
    }
    std::string mnemonic = line.text;
    if (!line.targetName.empty()) mnemonic += " ; " + line.targetName;
    if (mnemonic.size() < kMnemonicWidth) mnemonic.resize(kMnemonicWidth, ' ');
    return row + ' ' + mnemonic + ' ' + chars;
}

std::vector<std::string> codeRows(const TracedCode& traced, std::span<const u8> bytes) {
    std::vector<std::string> rows;
    rows.reserve(traced.lines.size());
    for (const CodeLine& line : traced.lines) rows.push_back(codeRow(line, bytes.subspan(line.offset, line.size)));
    return rows;
}

std::vector<std::string> hexRows(std::span<const u8> bytes, u16 origin) {
    constexpr std::size_t kPerRow = kHexBytesPerRow;
    std::vector<std::string> rows;
    for (std::size_t at = 0; at < bytes.size(); at += kPerRow) {
        const unsigned address = static_cast<u16>(origin + at);
        char text[16];
        std::snprintf(text, sizeof text, "%5u %04x  ", address, address);
        std::string row = text, chars;
        for (std::size_t i = at; i < at + kPerRow; ++i) {
            if (i < bytes.size()) {
                std::snprintf(text, sizeof text, "%02x ", static_cast<unsigned>(bytes[i]));
                chars += bytes[i] >= 32 && bytes[i] < 127 ? static_cast<char>(bytes[i]) : '.';
            } else {
                std::snprintf(text, sizeof text, "   ");
            }
            row += text;
        }
        rows.push_back(row + ' ' + chars);
    }
    return rows;
}

Disassembly disassemble(const Program& program) {
    Disassembly code;
    code.areas = codeAreas(program);
    for (const CodeArea& area : code.areas) {
        if (!code.rows.empty()) code.rows.emplace_back();
        code.rows.push_back(area.heading);
        code.firstRow.push_back(code.rows.size());
        TracedCode& traced = code.traced.emplace_back(area.trace());
        for (std::string& row : codeRows(traced, area.bytes)) code.rows.push_back(std::move(row));
    }
    if (code.rows.empty()) return code;
    code.rows.emplace_back();
    for (std::string& row : splitLines(kFlowRule)) code.rows.push_back(std::move(row));
    return code;
}

std::optional<std::size_t> Disassembly::rowAt(std::size_t area, u32 address) const {
    if (area >= traced.size()) return std::nullopt;
    const std::vector<CodeLine>& lines = traced[area].lines;
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i].address == address) return firstRow[area] + i;
    return std::nullopt;
}

std::string disassemblyText(const Program& program) {
    std::string text;
    for (const std::string& row : disassemble(program).rows) text += row + '\n';
    return text;
}
