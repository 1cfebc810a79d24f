#include "export/next_text.h"

#include <algorithm>

#include "basic/dialect.h"
#include "basic/next_spacing.h"
#include "basic/next_chars.h"
#include "export/zmakebas_notes.h"
#include "formats/zmakebas_text.h"

namespace {

constexpr u8 kCopyright = 127;

class LineWriter {
public:
    LineWriter(const Dialect& d, std::span<const u8> body, u16 number, ZmakebasText& out)
        : d(d), body(body), number(number), out(out) {}

    // The line's text, without its end.
    std::string write() {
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
        return text.substr(first, end + 1 - first);
    }

private:
    // A byte outside strings and comments; returns how many bytes behind
    // it it took too.
    std::size_t outside(u8 c, u8 next, std::string& text) {
        using namespace next_spacing;
        if (c == d.commentMark) {
            if (!started || lastNonSpace == d.colon) inComment = true;
            text += blankAfterSemicolon(d, next) ? "; " : ";";
        } else if (c == d.colon) {
            // A keyword behind it puts its own blank before itself.
            text += next == d.commentMark ? ": " : ":";
        } else if (keywordLike(d, c)) {
            if (c == d.rem) inComment = true;
            const std::string name = d.isKeyword(c) ? std::string(d.keywordName(c)) : std::string(1, static_cast<char>(c));
            text += blankBeforeKeyword(d, started, last) ? " " + name + " " : name + " ";
        } else if (c == d.numberMarker) {
            return d.numberBytes;
        } else if (c >= ' ' && c < kCopyright) {
            text += static_cast<char>(c);
        } else {
            text += unwritten(c);
        }
        return 0;
    }

    std::string textByte(u8 c) {
        NextCharText written = nextCharText(c);
        if (!written.typed) warnUnwritten(c);
        return std::move(written.text);
    }

    std::string unwritten(u8 c) {
        warnUnwritten(c);
        return nextNumberedChar(c);
    }

    void warnUnwritten(u8 c) {
        out.warnings.push_back("line " + std::to_string(number) + ": byte " + std::to_string(c) +
                               " cannot be typed; written as " + nextNumberedChar(c));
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

// The text, with the notes when `notes` is set.
ZmakebasText writeNextText(const Program& program, bool notes) {
    const Dialect& d = *program.dialect;
    ZmakebasText made;
    if (const std::optional<u16> start = autostartOf(program))
        made.text = "#autostart " + std::to_string(*start) + "\n";
    else if (notes)
        made.text = std::string(text_notes::kNextBasicNote) + "\n";
    const std::span<const u8> basic = program.basic;
    std::size_t at = 0;
    while (basic.size() - at >= Dialect::kLineHeadBytes) {
        const Dialect::LineHead head = d.lineHead(&basic[at]);
        const std::size_t begin = at + Dialect::kLineHeadBytes;
        const std::size_t length = std::min(head.length, basic.size() - begin);
        const std::string text = LineWriter(d, basic.subspan(begin, length), head.number, made).write();
        if (notes) {
            // The content behind the number and its one space.
            const std::size_t digits = std::to_string(head.number).size();
            const std::string_view content = std::string_view(text).substr(std::min(text.size(), digits + 1));
            made.text += zmb::lineNotes(basic.subspan(at, begin + length - at), head.number, content, d);
        }
        made.text += text + "\n";
        at = begin + length;
    }
    if (at < basic.size()) {
        made.warnings.push_back("the " + std::to_string(basic.size() - at) + " bytes after the last line are lost");
        if (notes) made.text += zmb::byteNotes(text_notes::kAfter, basic.subspan(at));
    }
    if (notes) {
        const std::vector<u8> saved = savedBytes(program);
        made.text += zmb::byteNotes(text_notes::kVariables,
                                    std::span<const u8>(saved).subspan(std::min(saved.size(), program.basic.size())));
    }
    return made;
}

}  // namespace

ZmakebasText nextText(const Program& program) { return writeNextText(program, false); }

ZmakebasText nextTextWithNotes(const Program& program) { return writeNextText(program, true); }
