#include "analysis/machine_code.h"

#include <cmath>

#include "basic/numbers.h"
#include "basic/tokens.h"

namespace {

using line_bytes::kEnter;
using line_bytes::kNumberMarker;
constexpr u8 kQuote = '"';
constexpr u8 kVal = 176;
constexpr u8 kUsr = 192;
using line_bytes::kRem;
constexpr std::size_t kNumberBytes = 5;
constexpr u32 kNoAddress = 0x10000;
// The highest line number the ROM runs; a higher one ends the program.
constexpr u16 kLastLineNumber = 16383;
// TR-DOS is paged in while the processor runs from these addresses.
constexpr u32 kTrdosEntriesFrom = 0x3D00;
constexpr u32 kTrdosEntriesTo = 0x3DFF;
constexpr u32 kRamStart = 0x4000;

// Bytes a control code carries behind it: one for the colour codes, two
// for AT and TAB.
std::size_t parameterBytes(u8 b) {
    if (b >= 16 && b <= 21) return 1;
    if (b == 22 || b == 23) return 2;
    return 0;
}

// Calls `each(offset)` for the bytes of [begin, end) that are outside
// strings, passing over numbers' hidden forms and control codes'
// parameters; stops when it returns false.
template <class F>
void forEachOutsideStrings(std::span<const u8> basic, std::size_t begin, std::size_t end, F each) {
    bool inString = false;
    for (std::size_t i = begin; i < end; ++i) {
        const u8 b = basic[i];
        if (b == kQuote) inString = !inString;
        else if (!inString && !each(i)) return;
        if (!inString && b == kNumberMarker) i += kNumberBytes;
        i += parameterBytes(b);
    }
}

std::optional<std::size_t> remAt(std::span<const u8> basic, const LineSpan& line) {
    std::optional<std::size_t> found;
    forEachOutsideStrings(basic, line.bodyBegin, line.bodyEnd, [&](std::size_t i) {
        if (basic[i] == kRem) found = i;
        return !found;
    });
    return found;
}

// The body of the REM in `line` (the ENTER at its end left out).
std::optional<CodeBlock> remOf(std::span<const u8> basic, const LineSpan& line, std::size_t index) {
    const std::optional<std::size_t> rem = remAt(basic, line);
    if (!rem) return std::nullopt;
    const bool entered = line.bodyEnd > *rem + 1 && basic[line.bodyEnd - 1] == kEnter;
    return CodeBlock{CodeBlock::Kind::Rem, *rem + 1, entered ? line.bodyEnd - 1 : line.bodyEnd, line.number, index};
}

// Whether the bytes [begin, end) of a REM body hold one that no typed line
// can hold there.
bool holdsUntypeable(std::span<const u8> basic, std::size_t begin, std::size_t end) {
    constexpr u8 kHighestParameter = 9;
    for (std::size_t i = begin; i < end; ++i) {
        const u8 b = basic[i];
        if (b >= 32) continue;
        if (b < 16 || b > 21) return true;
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
u32 typedValue(std::span<const u8> basic, std::size_t begin, std::size_t end) {
    u32 value = 0;
    if (begin == end) return kNoAddress;
    for (std::size_t i = begin; i < end; ++i) {
        if (basic[i] < '0' || basic[i] > '9') return kNoAddress;
        value = value * 10 + (basic[i] - '0');
        if (value >= kNoAddress) return kNoAddress;
    }
    return value;
}

bool isDigit(u8 b) { return (b >= '0' && b <= '9') || b == '.'; }

// The call whose USR keyword is at `at`, when its argument is a literal.
std::optional<UsrCall> usrCallAt(std::span<const u8> basic, const LineSpan& line, std::size_t lineIndex,
                                 std::size_t at) {
    std::size_t i = at + 1;
    while (i < line.bodyEnd && basic[i] == ' ') ++i;
    UsrCall call{lineIndex, line.number, at, 0, 0, kNoAddress};
    if (i < line.bodyEnd && basic[i] == kVal) {
        std::size_t open = i + 1;
        while (open < line.bodyEnd && basic[open] == ' ') ++open;
        if (open >= line.bodyEnd || basic[open] != kQuote) return std::nullopt;
        std::size_t close = open + 1;
        while (close < line.bodyEnd && basic[close] != kQuote) ++close;
        if (close >= line.bodyEnd) return std::nullopt;
        call.digits = close - open - 1;
        call.target = typedValue(basic, open + 1, close);
        return call;
    }
    const std::size_t from = i;
    while (i < line.bodyEnd && isDigit(basic[i])) ++i;
    if (i == from) return std::nullopt;
    call.digits = i - from;
    if (i < line.bodyEnd && basic[i] == kNumberMarker && i + kNumberBytes < line.bodyEnd) {
        u8 bytes[kNumberBytes];
        for (std::size_t k = 0; k < kNumberBytes; ++k) bytes[k] = basic[i + 1 + k];
        call.marker = i;
        call.target = addressOf(storedValue(bytes));
    } else {
        call.target = typedValue(basic, from, i);
    }
    return call;
}

}  // namespace

std::vector<LineSpan> programLines(std::span<const u8> basic) {
    std::vector<LineSpan> lines;
    for (std::size_t at = 0; basic.size() - at >= 4;) {
        LineSpan line{static_cast<u16>(basic[at] << 8 | basic[at + 1]), at, at + 4, 0};
        std::size_t length = basic[at + 2] | basic[at + 3] << 8;
        const std::size_t rest = basic.size() - line.bodyBegin;
        if (length > rest || length < 2) length = rest;
        line.bodyEnd = line.bodyBegin + length;
        lines.push_back(line);
        at = line.bodyEnd;
    }
    return lines;
}

std::size_t endOfLines(std::span<const u8> basic) {
    std::size_t at = 0;
    while (basic.size() - at >= 4) {
        const u16 number = static_cast<u16>(basic[at] << 8 | basic[at + 1]);
        const std::size_t length = basic[at + 2] | basic[at + 3] << 8;
        if (number > kLastLineNumber || length > basic.size() - at - 4) break;
        at += 4 + length;
    }
    return at;
}

std::vector<UsrCall> usrCalls(std::span<const u8> basic) {
    std::vector<UsrCall> calls;
    const std::vector<LineSpan> lines = programLines(basic);
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const LineSpan& line = lines[index];
        forEachOutsideStrings(basic, line.bodyBegin, line.bodyEnd, [&](std::size_t i) {
            if (basic[i] == kRem) return false;
            if (basic[i] == kUsr)
                if (const std::optional<UsrCall> call = usrCallAt(basic, line, index, i)) calls.push_back(*call);
            return true;
        });
    }
    return calls;
}

std::optional<CodeBlock> remBody(std::span<const u8> basic, std::size_t lineIndex) {
    const std::vector<LineSpan> lines = programLines(basic);
    if (lineIndex >= lines.size()) return std::nullopt;
    return remOf(basic, lines[lineIndex], lineIndex);
}

std::vector<CodeBlock> codeRems(const Program& program) {
    const std::span<const u8> basic = program.basic;
    const std::size_t end = endOfLines(basic);
    const std::vector<UsrCall> calls = usrCalls(basic);
    const std::vector<LineSpan> lines = programLines(basic);
    std::vector<CodeBlock> found;
    for (std::size_t index = 0; index < lines.size() && lines[index].begin < end; ++index) {
        const std::optional<CodeBlock> rem = remOf(basic, lines[index], index);
        if (!rem) continue;
        const CodeBlock& body = *rem;
        bool called = false;
        for (const UsrCall& call : calls)
            called = called || (call.target >= program.prog + body.begin && call.target < program.prog + body.end);
        if (body.begin < body.end && (called || holdsUntypeable(basic, body.begin, body.end))) found.push_back(body);
    }
    return found;
}

std::optional<CodeBlock> afterProgram(const Program& program) {
    const std::size_t end = endOfLines(program.basic);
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
    const std::vector<LineSpan> lines = programLines(program.basic);
    for (std::size_t index = 0; index < lines.size() && !block; ++index)
        if (at >= lines[index].bodyBegin && at < lines[index].bodyEnd) block = remOf(program.basic, lines[index], index);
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
