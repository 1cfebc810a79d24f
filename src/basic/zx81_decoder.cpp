#include "basic/zx81_decoder.h"

#include <charconv>
#include <cmath>
#include <cstdio>

#include "basic/numbers.h"
#include "basic/zx81_chars.h"
#include "config/palette.h"

namespace {

constexpr std::size_t kNumberBytes = 5;
constexpr std::size_t kLineHead = 4;

class Zx81Pass {
public:
    Zx81Pass(std::span<const u8> program, const DisplayFlags& flags, DecodedProgram& out,
             const Decoder::NumberHook& onNumber)
        : program_(program), flags_(flags), out_(out), onNumber_(onNumber) {}

    void run() {
        out_.clear();
        out_.reserveFor(program_.size());
        for (std::size_t at = 0; at < program_.size();) at = line(at);
    }

private:
    enum class Mode { Normal, InString, InRem };

    void text(const char* s, Role role) { out_.piece(markerOf(role), s); }

    void code(u8 b) {
        char t[8];
        const int n = std::snprintf(t, sizeof t, "[%u]", unsigned{b});
        out_.piece(markerOf(Role::Code), t, static_cast<std::size_t>(n));
    }

    void lineNumber(unsigned value, Role role) {
        char t[8];
        const int n = std::snprintf(t, sizeof t, "%5u ", value);
        out_.piece(markerOf(role), t, static_cast<std::size_t>(n));
    }

    // The five bytes behind the marker at `marker`: the ZX81 keeps every
    // number in the floating form, exponent 0 being zero.
    void number(std::size_t marker, std::size_t bodyBegin, u16 basicLine) {
        u8 bytes[kNumberBytes];
        for (std::size_t i = 0; i < kNumberBytes; ++i) bytes[i] = program_[marker + 1 + i];
        if (onNumber_) onNumber_({out_.lines().size() - 1, basicLine, 1, bodyBegin, marker});
        if (!flags_.numbers) return;
        const double value = bytes[0] == 0 ? 0.0 : storedValue(bytes);
        char t[64];
        const bool whole = std::fabs(value) < 1e9 && value == std::floor(value);
        const int n = whole ? std::snprintf(t, sizeof t, "{%.0f}", value) : std::snprintf(t, sizeof t, "{%.2f}", value);
        if (n > 0) out_.piece(markerOf(Role::Number), t, static_cast<std::size_t>(n));
    }

    // Decodes the line at `at`; returns where the next one starts.
    std::size_t line(std::size_t at) {
        if (program_.size() - at < kLineHead) return program_.size();
        const u16 basicLine = static_cast<u16>(program_[at] << 8 | program_[at + 1]);
        out_.beginLine(basicLine, static_cast<u32>(at));
        if (flags_.addressesFrom) lineNumber(static_cast<u16>(*flags_.addressesFrom + at), Role::Code);
        lineNumber(basicLine, Role::LineNumber);
        const std::size_t bodyBegin = at + kLineHead;
        std::size_t size = program_[at + 2] | program_[at + 3] << 8;
        const std::size_t rest = program_.size() - bodyBegin;
        if (size > rest || size < 2) size = rest;
        body(bodyBegin, bodyBegin + size, basicLine);
        out_.endLine();
        return bodyBegin + size;
    }

    void body(std::size_t begin, std::size_t end, u16 basicLine) {
        Mode mode = Mode::Normal;
        for (std::size_t i = begin; i < end; ++i) {
            if (mode == Mode::InRem && !flags_.comments) {
                text("[skiped]", Role::LineNumber);
                return;
            }
            const u8 b = program_[i];
            if (b == zx81::kNumberMarker && mode == Mode::Normal && end - i > kNumberBytes) {
                number(i, begin, basicLine);
                i += kNumberBytes;
                continue;
            }
            if (b == zx81::kNewline && i + 1 == end) {
                if (flags_.codes) code(b);
                continue;
            }
            if (const zx81::Character c = zx81::character(b); c.display != 0) {
                out_.character(c.inverse ? kInverseMarker : markerOf(Role::Text), c.display);
                if (b == zx81::kQuote && mode != Mode::InRem) mode = mode == Mode::Normal ? Mode::InString : Mode::Normal;
                continue;
            }
            if (b == zx81::kQuoteImage) {
                text("\"\"", Role::Text);
                continue;
            }
            if (const char* name = zx81::keywordName(b)) {
                text(name, Role::Keyword);
                if (b == zx81::kRem && mode == Mode::Normal) mode = Mode::InRem;
                continue;
            }
            code(b);
        }
    }

    std::span<const u8> program_;
    const DisplayFlags& flags_;
    DecodedProgram& out_;
    const Decoder::NumberHook& onNumber_;
};

}  // namespace

void decodeZx81(std::span<const u8> program, const DisplayFlags& flags, DecodedProgram& out,
                const Decoder::NumberHook& onNumber) {
    Zx81Pass(program, flags, out, onNumber).run();
}
