#include "analysis/disassembly_text.h"

#include <cstdio>

namespace {

constexpr int kMnemonicWidth = 33;
constexpr std::size_t kMostBytes = 4;

}  // namespace

std::string disassemblyRow(const Instruction& in, std::span<const u8> bytes) {
    char head[16];
    std::snprintf(head, sizeof head, "%5u %04x  ", static_cast<unsigned>(in.address), static_cast<unsigned>(in.address));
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
    std::string mnemonic(in.mnemonic());
    if (mnemonic.size() < kMnemonicWidth) mnemonic.resize(kMnemonicWidth, ' ');
    return row + ' ' + mnemonic + ' ' + chars;
}

std::vector<std::string> disassemblyRows(std::span<const u8> image, const CodeBlock& block, u16 prog) {
    std::vector<std::string> rows;
    if (block.begin >= block.end || block.end > image.size()) return rows;
    const std::span<const u8> bytes = image.subspan(block.begin, block.end - block.begin);
    std::size_t at = 0;
    for (const Instruction& in : disassemble(bytes, static_cast<u16>(prog + block.begin))) {
        rows.push_back(disassemblyRow(in, bytes.subspan(at, in.size)));
        at += in.size;
    }
    return rows;
}

std::string blockHeading(const CodeBlock& block, u16 prog) {
    std::string what;
    switch (block.kind) {
        case CodeBlock::Kind::Rem: what = "Line " + std::to_string(block.basicLine) + " REM"; break;
        case CodeBlock::Kind::AfterProgram: what = "After the program"; break;
        case CodeBlock::Kind::Variables: what = "Variables area"; break;
        case CodeBlock::Kind::FromAddress: what = "From " + std::to_string((prog + block.begin) & 0xFFFF); break;
    }
    return what + ": " + std::to_string(block.end - block.begin) + " bytes at " +
           std::to_string((prog + block.begin) & 0xFFFF);
}

std::string disassemblyText(const Program& program) {
    std::vector<CodeBlock> blocks = codeRems(program);
    if (const std::optional<CodeBlock> after = afterProgram(program)) blocks.push_back(*after);
    const std::vector<u8> image = memoryImage(program);
    std::string text;
    for (const CodeBlock& block : blocks) {
        if (!text.empty()) text += '\n';
        text += blockHeading(block, program.prog) + '\n';
        for (const std::string& row : disassemblyRows(image, block, program.prog)) text += row + '\n';
    }
    return text;
}
