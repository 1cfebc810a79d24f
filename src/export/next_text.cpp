#include "export/next_text.h"

#include <algorithm>

#include "basic/dialect.h"

namespace {

constexpr u8 kPound = 96;
constexpr u8 kCopyright = 127;
constexpr u8 kFirstBlock = 128;
constexpr u8 kFirstUdg = 144;
constexpr u8 kLastUdg = 164;

// The block graphics 128..143 by the quarters they light.
constexpr const char* kBlocks[16] = {" ",      "\u259D", "\u2598", "\u2580", "\u2597", "\u2590", "\u259A", "\u259C",
                                     "\u2596", "\u259E", "\u258C", "\u259B", "\u2584", "\u259F", "\u2599", "\u2588"};

std::string numbered(u8 b) { return "\\{" + std::to_string(b) + "}"; }

class LineWriter {
public:
    LineWriter(const Dialect& d, std::span<const u8> body, u16 number, ZmakebasText& out)
        : d(d), body(body), number(number), out(out) {}

    void write() {
        std::string text = std::to_string(number) + " ";
        for (std::size_t i = 0; i < body.size() && body[i] != d.enter; ++i) {
            const u8 c = body[i];
            const u8 next = i + 1 < body.size() ? body[i + 1] : 0;
            if (inString || inComment) text += textByte(c);
            else i += outside(c, next, text);
            if (c == d.quote) inString = !inString;
            if (c != ' ') lastNonSpace = c;
            last = c;
            started = true;
        }
        const std::size_t first = text.find_first_not_of(' ');
        const std::size_t end = text.find_last_not_of(' ');
        out.text += text.substr(first, end + 1 - first) + "\n";
    }

private:
    // A byte outside strings and comments; returns how many bytes behind
    // it it took too.
    std::size_t outside(u8 c, u8 next, std::string& text) {
        const bool nextIsKeyword = d.isKeyword(next) || next == ':' || next == ';' || next == '<' || next == '>';
        if (c == d.commentMark) {
            if (!started || lastNonSpace == d.colon) inComment = true;
            text += nextIsKeyword ? "; " : ";";
        } else if (c == d.colon) {
            text += next == d.commentMark ? ": " : ":";
        } else if (d.isKeyword(c) || c == '<' || c == '>') {
            if (c == d.rem) inComment = true;
            const std::string name = d.isKeyword(c) ? std::string(d.keywordName(c)) : std::string(1, static_cast<char>(c));
            const bool spaced = started && (last == d.colon || (!spacedBefore(last) && last != ' '));
            text += spaced ? " " + name + " " : name + " ";
        } else if (c == d.numberMarker) {
            return d.numberBytes;
        } else if (c >= ' ' && c < kCopyright) {
            text += static_cast<char>(c);
        } else {
            text += unwritten(c);
        }
        return 0;
    }

    // Bytes that the Next's lister counts as keywords when it decides on
    // the space before one.
    bool spacedBefore(u8 c) const { return d.isKeyword(c) || c == ':' || c == ';' || c == '<' || c == '>'; }

    std::string textByte(u8 c) {
        if (c == kPound) return "\u00A3";
        if (c == kCopyright) return "\u00A9";
        if (c >= ' ' && c < kCopyright) return std::string(1, static_cast<char>(c));
        if (c >= kFirstBlock && c < kFirstUdg) return kBlocks[c - kFirstBlock];
        if (c >= kFirstUdg && c <= kLastUdg) return std::string{'\\', static_cast<char>('A' + (c - kFirstUdg))};
        return unwritten(c);
    }

    std::string unwritten(u8 c) {
        out.warnings.push_back("line " + std::to_string(number) + ": byte " + std::to_string(c) +
                               " cannot be typed; written as " + numbered(c));
        return numbered(c);
    }

    const Dialect& d;
    std::span<const u8> body;
    u16 number;
    ZmakebasText& out;
    bool inString = false;
    bool inComment = false;
    bool started = false;
    u8 last = 0;
    u8 lastNonSpace = 0;
};

}  // namespace

ZmakebasText nextText(const Program& program) {
    const Dialect& d = *program.dialect;
    ZmakebasText made;
    if (const std::optional<u16> start = autostartOf(program)) made.text = "#autostart " + std::to_string(*start) + "\n";
    const std::span<const u8> basic = program.basic;
    std::size_t at = 0;
    while (basic.size() - at >= Dialect::kLineHeadBytes) {
        const Dialect::LineHead head = d.lineHead(&basic[at]);
        const std::size_t begin = at + Dialect::kLineHeadBytes;
        const std::size_t length = std::min(head.length, basic.size() - begin);
        LineWriter(d, basic.subspan(begin, length), head.number, made).write();
        at = begin + length;
    }
    if (at < basic.size())
        made.warnings.push_back("the " + std::to_string(basic.size() - at) + " bytes after the last line are lost");
    return made;
}
