#include "analysis/machine_code.h"

#include <cmath>

#include "basic/numbers.h"

namespace {

constexpr std::size_t kMostNumberBytes = 5;
constexpr u32 kNoAddress = 0x10000;
// The highest line number the ROM runs; a higher one ends the program.
// TR-DOS is paged in while the processor runs from these addresses.
constexpr u32 kTrdosEntriesFrom = 0x3D00;
constexpr u32 kTrdosEntriesTo = 0x3DFF;
constexpr u32 kRamStart = 0x4000;

// Calls `each(offset)` for the bytes of [begin, end) that are outside
// strings, passing over numbers' hidden forms and control codes'
// parameters; stops when it returns false.
template <class F>
void forEachOutsideStrings(std::span<const u8> basic, const Dialect& d, std::size_t begin, std::size_t end, F each) {
    bool inString = false;
    for (std::size_t i = begin; i < end; ++i) {
        const u8 b = basic[i];
        if (b == d.quote) inString = !inString;
        else if (!inString && !each(i)) return;
        // Control codes carry their parameters in strings too; the hidden
        // number stands only outside them.
        if (d.classOf(b) != kNumberByte || !inString) i += d.parameterBytes(b);
    }
}

std::optional<std::size_t> remAt(std::span<const u8> basic, const Dialect& d, const LineSpan& line) {
    std::optional<std::size_t> found;
    forEachOutsideStrings(basic, d, line.bodyBegin, line.bodyEnd, [&](std::size_t i) {
        if (basic[i] == d.rem) found = i;
        return !found;
    });
    return found;
}

// The body of the REM in `line` (the ENTER at its end left out).
std::optional<CodeBlock> remOf(std::span<const u8> basic, const Dialect& d, const LineSpan& line, std::size_t index) {
    const std::optional<std::size_t> rem = remAt(basic, d, line);
    if (!rem) return std::nullopt;
    const bool entered = line.bodyEnd > *rem + 1 && basic[line.bodyEnd - 1] == d.enter;
    return CodeBlock{CodeBlock::Kind::Rem, *rem + 1, entered ? line.bodyEnd - 1 : line.bodyEnd, line.number, index};
}

// Whether the bytes [begin, end) of a REM body hold one that no typed line
// can hold there.
bool holdsUntypeable(std::span<const u8> basic, const Dialect& d, std::size_t begin, std::size_t end) {
    constexpr u8 kHighestParameter = 9;
    for (std::size_t i = begin; i < end; ++i) {
        const u8 b = basic[i];
        if (d.typeableInRem[b]) continue;
        if (d.classOf(b) != kColourByte) return true;
        if (i + 1 >= end || basic[i + 1] > kHighestParameter) return true;
        ++i;
    }
    return false;
}

u32 addressOf(double value) {
    if (!(value > -0.5 && value < 65535.5)) return kNoAddress;
    // To the nearest, halves away from zero; exact, since value - whole is.
    const double magnitude = value < 0 ? 0 : value;
    u32 whole = static_cast<u32>(magnitude);
    if (magnitude - whole >= 0.5) ++whole;
    return whole;
}

// The value of the digits [begin, end) as typed; kNoAddress when they are
// no plain number.
u32 typedValue(std::span<const u8> basic, const Dialect& d, std::size_t begin, std::size_t end) {
    u32 value = 0;
    if (begin == end) return kNoAddress;
    for (std::size_t i = begin; i < end; ++i) {
        const char c = d.ascii[basic[i]];
        if (c < '0' || c > '9') return kNoAddress;
        value = value * 10 + static_cast<u32>(c - '0');
        if (value >= kNoAddress) return kNoAddress;
    }
    return value;
}

bool isDigit(const Dialect& d, u8 b) {
    const char c = d.ascii[b];
    return (c >= '0' && c <= '9') || c == '.';
}

// The call whose USR keyword is at `at`, when its argument is a literal.
std::optional<UsrCall> usrCallAt(std::span<const u8> basic, const Dialect& d, const LineSpan& line,
                                 std::size_t lineIndex, std::size_t at) {
    std::size_t i = at + 1;
    while (i < line.bodyEnd && d.ascii[basic[i]] == ' ') ++i;
    UsrCall call{lineIndex, line.number, at, 0, 0, kNoAddress};
    if (i < line.bodyEnd && basic[i] == d.codes.val) {
        std::size_t open = i + 1;
        while (open < line.bodyEnd && d.ascii[basic[open]] == ' ') ++open;
        if (open >= line.bodyEnd || basic[open] != d.quote) return std::nullopt;
        std::size_t close = open + 1;
        while (close < line.bodyEnd && basic[close] != d.quote) ++close;
        if (close >= line.bodyEnd) return std::nullopt;
        call.digits = close - open - 1;
        call.target = typedValue(basic, d, open + 1, close);
        return call;
    }
    const std::size_t from = i;
    while (i < line.bodyEnd && isDigit(d, basic[i])) ++i;
    if (i == from) return std::nullopt;
    call.digits = i - from;
    if (i < line.bodyEnd && basic[i] == d.numberMarker && i + d.numberBytes < line.bodyEnd) {
        u8 bytes[kMostNumberBytes] = {};
        for (std::size_t k = 0; k < d.numberBytes; ++k) bytes[k] = basic[i + 1 + k];
        call.marker = i;
        call.target = addressOf(storedValue(bytes));
    } else {
        call.target = typedValue(basic, d, from, i);
    }
    return call;
}

}  // namespace

std::vector<LineSpan> programLines(std::span<const u8> basic, const Dialect& d) {
    std::vector<LineSpan> lines;
    for (std::size_t at = 0; basic.size() - at >= Dialect::kLineHeadBytes;) {
        const Dialect::LineHead head = d.lineHead(&basic[at]);
        LineSpan line{head.number, at, at + Dialect::kLineHeadBytes, 0};
        std::size_t length = head.length;
        const std::size_t rest = basic.size() - line.bodyBegin;
        if (length > rest || length < 2) length = rest;
        line.bodyEnd = line.bodyBegin + length;
        lines.push_back(line);
        at = line.bodyEnd;
    }
    return lines;
}

std::size_t endOfLines(std::span<const u8> basic, const Dialect& d) {
    std::size_t at = 0;
    while (basic.size() - at >= Dialect::kLineHeadBytes) {
        const Dialect::LineHead head = d.lineHead(&basic[at]);
        if (head.number > kLastLineNumber || head.length > basic.size() - at - Dialect::kLineHeadBytes) break;
        at += Dialect::kLineHeadBytes + head.length;
    }
    return at;
}

std::vector<UsrCall> usrCalls(std::span<const u8> basic, const Dialect& d) {
    std::vector<UsrCall> calls;
    const std::vector<LineSpan> lines = programLines(basic, d);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const LineSpan& line = lines[index];
        forEachOutsideStrings(basic, d, line.bodyBegin, line.bodyEnd, [&](std::size_t i) {
            if (basic[i] == d.rem) return false;
            if (basic[i] == d.codes.usr)
                if (const std::optional<UsrCall> call = usrCallAt(basic, d, line, index, i)) calls.push_back(*call);
            return true;
        });
    }
    return calls;
}

std::optional<CodeBlock> remBody(std::span<const u8> basic, std::size_t lineIndex, const Dialect& d) {
    const std::vector<LineSpan> lines = programLines(basic, d);
    if (lineIndex >= lines.size()) return std::nullopt;
    return remOf(basic, d, lines[lineIndex], lineIndex);
}

std::vector<CodeBlock> codeRems(const Program& program) {
    const std::span<const u8> basic = program.basic;
    const Dialect& d = *program.dialect;
    const std::size_t end = endOfLines(basic, d);
    const std::vector<UsrCall> calls = usrCalls(basic, d);
    const std::vector<LineSpan> lines = programLines(basic, d);
    std::vector<CodeBlock> found;
    for (std::size_t index = 0; index < lines.size() && lines[index].begin < end; ++index) {
        const std::optional<CodeBlock> rem = remOf(basic, d, lines[index], index);
        if (!rem) continue;
        const CodeBlock& body = *rem;
        bool called = false;
        for (const UsrCall& call : calls)
            called = called || (call.target >= program.prog + body.begin && call.target < program.prog + body.end);
        if (body.begin < body.end && (called || holdsUntypeable(basic, d, body.begin, body.end))) found.push_back(body);
    }
    return found;
}

std::optional<CodeBlock> afterProgram(const Program& program) {
    const std::size_t end = endOfLines(program.basic, *program.dialect);
    if (end >= program.basic.size()) return std::nullopt;
    return CodeBlock{CodeBlock::Kind::AfterProgram, end, program.basic.size()};
}

std::optional<CodeBlock> variablesArea(const Program& program) {
    if (program.variables.empty()) return std::nullopt;
    return CodeBlock{CodeBlock::Kind::Variables, program.basic.size(), program.basic.size() + program.variables.size()};
}

std::vector<u8> memoryImage(const Program& program) {
    std::vector<u8> image = program.basic;
    image.insert(image.end(), program.variables.begin(), program.variables.end());
    return image;
}

std::optional<CodeBlock> blockAt(const Program& program, u32 target) {
    const std::size_t size = program.basic.size() + program.variables.size();
    if (target < program.prog || target - program.prog >= size) return std::nullopt;
    const std::size_t at = target - program.prog;
    std::optional<CodeBlock> block;
    const std::vector<LineSpan> lines = programLines(program.basic, *program.dialect);
    for (std::size_t index = 0; index < lines.size() && !block; ++index)
        if (at >= lines[index].bodyBegin && at < lines[index].bodyEnd)
            block = remOf(program.basic, *program.dialect, lines[index], index);
    if (!block || at < block->begin || at >= block->end) block = afterProgram(program);
    if (!block || at < block->begin || at >= block->end) block = variablesArea(program);
    if (!block || at < block->begin || at >= block->end) block = CodeBlock{CodeBlock::Kind::FromAddress, at, size};
    block->begin = at;
    return block;
}

std::string placeName(u32 target) {
    if (target >= kNoAddress) return "no address";
    if (target >= kTrdosEntriesFrom && target <= kTrdosEntriesTo) return "TR-DOS entry " + std::to_string(target);
    if (target < kRamStart) return "ROM";
    return std::to_string(target);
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
