#include "basic/decoder.h"

#include <charconv>
#include <cstdio>

#include "basic/spectrum_chars.h"
#include "basic/numbers.h"
#include "basic/tokens.h"
#include "config/palette.h"

namespace {

// The longest hidden number of any dialect.
constexpr int kMostNumberBytes = 5;

// Small formatted pieces without printf: `prefix`, the number, `suffix`.
struct PieceText {
    char text[24];
    std::size_t size = 0;

    PieceText& add(const char* s) {
        while (*s) text[size++] = *s++;
        return *this;
    }
    PieceText& add(unsigned value) {
        size = static_cast<std::size_t>(std::to_chars(text + size, text + sizeof text, value).ptr - text);
        return *this;
    }
};

// "%5u ": the line number right-aligned in five columns, then a blank.
PieceText lineNumberText(u16 number) {
    PieceText digits;
    digits.add(number);
    PieceText t;
    for (std::size_t i = digits.size; i < 5; ++i) t.add(" ");
    t.add(unsigned{number});
    return t.add(" ");
}

}  // namespace

Decoder::Decoder(std::span<const u8> program, const Dialect& dialect, const DisplayFlags& flags, DecodedProgram& out)
    : programBegin(program.data()),
      programEnd(program.data() + program.size()),
      flags(flags),
      d(dialect),
      out(out),
      ptr(program.data()) {}

u8 Decoder::GC() {
    ++count;
    if (ptr >= programEnd) return 0;
    return *ptr++;
}

u16 Decoder::GW() {
    const u8 low = GC();
    const u8 high = GC();
    return static_cast<u16>(low | high << 8);
}

// Bytes shown by their code: "[%u]".
void Decoder::showCode(u8 b) {
    PieceText t;
    t.add("[").add(unsigned{b}).add("]");
    out.piece(markerOf(Role::Code), t.text, t.size);
}

// A REM stays BASIC when a colon and a TR-DOS command follow it; the two
// bytes are only looked at.
bool Decoder::remStartsTRDOSCommand() const {
    return d.trdosRem && bytesLeft() >= 2 && ptr[0] == d.colon && isTRDOSCommand(ptr[1]);
}

// The comment mark just read stands where the statement starts, with
// nothing but spaces before it.
bool Decoder::startsComment(const LineState& line) const {
    const std::size_t mark = static_cast<std::size_t>(ptr - programBegin) - 1;
    for (std::size_t i = line.statementBegin; i < mark; ++i)
        if (programBegin[i] != ' ') return false;
    return true;
}

// The five bytes behind the number marker just read: shown as the integer
// form's value (sign byte aside) when the first is 0, else as the floating
// form's value.
void Decoder::decodeNumber(const LineState& line) {
    const std::size_t marker = static_cast<std::size_t>(ptr - programBegin) - 1;
    u8 bytes[kMostNumberBytes] = {};
    for (int i = 0; i < d.numberBytes; ++i) bytes[i] = GC();
    if (numberHook) numberHook({out.lines().size() - 1, line.basicLine, line.statement, line.bodyBegin, marker});
    if (!flags.numbers) return;
    if (bytes[0] == 0) {
        PieceText t;
        t.add("{").add(unsigned{bytes[2]} | unsigned{bytes[3]} << 8).add("}");
        out.piece(markerOf(Role::Number), t.text, t.size);
        return;
    }
    // Up to 39 digits before the point for the largest magnitudes.
    char text[64];
    const int n = std::snprintf(text, sizeof text, "{%.2f}", storedValue(bytes));
    if (n > 0) out.piece(markerOf(Role::Number), text, static_cast<std::size_t>(n));
}

void Decoder::keyword(u8 cb, LineState& line) {
    const Token& token = d.keyword(cb);
    if (line.mode == INSIDE_REM && !d.keywordsInComments) {
        showCode(cb);
        return;
    }
    if (line.mode == NORMAL) {
        line.tokenDetected = 1;
        if (d.strictKeywordPlaces && token.type != 2 && token.type != line.tokType) line.mode = INSIDE_REM;
        const bool then = cb == d.codes.then;
        line.tokType = then ? 1 : 0;
        if (then) ++line.statement;
        if (cb == d.rem && !remStartsTRDOSCommand()) line.mode = INSIDE_REM;
        if (line.mode == NORMAL && keywordHook && cb >= d.firstKeyword) {
            const std::size_t at = static_cast<std::size_t>(ptr - programBegin) - 1;
            keywordHook({out.lines().size() - 1, line.basicLine, line.statement, cb, line.bodyBegin, at, line.bodyEnd});
        }
    }
    out.piece(markerOf(Role::Keyword), token.name);
}

// A character the Spectrum draws its own way, when those are shown; false
// for every other byte. Quotes and colons are never such characters, so
// the decoder's modes do not change.
bool Decoder::spectrumCharacter(u8 cb) {
    if (const u8 glyph = spectrumGlyph(cb)) {
        out.character(markerOf(Role::Text), glyph);
        return true;
    }
    if (const u8 letter = udgLetter(cb)) {
        out.character(markerOf(Role::Code), letter);
        return true;
    }
    return false;
}

void Decoder::textCharacter(u8 cb, LineState& line) {
    character(cb);
    if (cb == d.colon && line.mode == NORMAL) {
        line.tokType = 1;
        line.tokenDetected = 0;
        ++line.statement;
        line.statementBegin = static_cast<std::size_t>(ptr - programBegin);
    }
    if (cb == d.commentMark && line.mode == NORMAL && startsComment(line)) line.mode = INSIDE_REM;
    if (cb == d.quote) {
        if (line.mode == NORMAL) line.mode = INSIDE_QUOTAS;
        else if (line.mode == INSIDE_QUOTAS) {
            line.mode = NORMAL;
            if (stringHook) stringHook(static_cast<std::size_t>(ptr - programBegin) - 1);
        }
    }
}

// An item whose parameter bytes are cut off by the end of the program
// shows its first byte by code; the bytes that are there follow as items
// of their own.
void Decoder::controlWithParameters(u8 cb, std::size_t parameters) {
    if (bytesLeft() < parameters) {
        showCode(cb);
        return;
    }
    const u8 first = GC();
    const u8 second = parameters == 2 ? GC() : 0;
    if (!flags.codes) return;
    PieceText t;
    if (parameters == 1) {
        t.add("[").add(CtrlCharTable2[cb - 16]).add(" ").add(unsigned{first}).add("]");
    } else {
        t.add("[").add(CtrlCharTable1[cb - 22]).add("  ").add(unsigned{first});
        t.add(", ").add(unsigned{second}).add("]");
    }
    out.piece(markerOf(Role::ControlName), t.text, t.size);
}

void Decoder::decodeItem(u8 cb, u8 pb, u16 lineSize, LineState& line) {
    int type = d.classOf(cb);
    if (type == kKeywordByte) {
        // Keywords below keywordsInTextFrom are characters in strings and
        // comments.
        if (cb >= d.keywordsInTextFrom || line.mode == NORMAL) {
            keyword(cb, line);
            return;
        }
        type = kOtherByte;
    }
    if (flags.spectrumChars && d.spectrumCharacters && spectrumCharacter(cb)) return;
    switch (type) {
        case 0:
            textCharacter(cb, line);
            break;
        case 1:
            if (cb == d.enter && count == lineSize && !flags.codes) break;
            showCode(cb);
            break;
        case 3:
            if (flags.codes) out.piece(markerOf(Role::ControlName), cb == 6 ? "[,]" : "[BS]");
            break;
        case 4:
            controlWithParameters(cb, 1);
            break;
        case 5:
            controlWithParameters(cb, 2);
            break;
        case 6:
            if (line.mode == NORMAL && (line.tokenDetected || d.impliedLet) && (pb < d.firstKeyword || pb == d.codes.bin) &&
                bytesLeft() >= d.numberBytes)
                decodeNumber(line);
            else
                showCode(cb);
            break;
    }
}

void Decoder::decodeBasicLine() {
    LineState line;
    if (bytesLeft() < 4) {
        ptr = programEnd;
        return;
    }
    const u32 at = static_cast<u32>(ptr - programBegin);
    const u16 lineNum = d.lineHead(ptr).number;
    GC();
    GC();
    line.basicLine = lineNum;
    out.beginLine(lineNum, at);
    if (flags.addressesFrom) {
        // The line's address as Spectrum users write it, in five columns.
        const PieceText address = lineNumberText(static_cast<u16>(*flags.addressesFrom + at));
        out.piece(markerOf(Role::Code), address.text, address.size);
    }
    const PieceText number = lineNumberText(lineNum);
    out.piece(markerOf(Role::LineNumber), number.text, number.size);

    u16 lineSize = GW();
    line.bodyBegin = static_cast<std::size_t>(ptr - programBegin);
    line.statementBegin = line.bodyBegin;
    const std::size_t rest = bytesLeft();
    if (lineSize > rest || lineSize < 2) lineSize = static_cast<u16>(rest);
    line.bodyEnd = line.bodyBegin + lineSize;

    count = 0;
    u8 cb = 0;
    while (count < lineSize && ptr < programEnd) {
        if (line.mode == INSIDE_REM && !flags.comments) {
            out.piece(markerOf(Role::LineNumber), "[skiped]");
            ptr += lineSize - count;
            break;
        }
        const u8 pb = cb;
        cb = GC();
        // Plain text, most of a program, is appended at once: quotes and
        // colons change the pass's mode, and the Spectrum's own characters
        // are drawn their own way when shown, so those take the full way.
        if (d.classes[cb] == kTextByte && cb != d.colon && cb != d.quote && cb != d.commentMark &&
            !(flags.spectrumChars && d.spectrumCharacters && spectrumGlyph(cb))) {
            character(cb);
            continue;
        }
        decodeItem(cb, pb, lineSize, line);
    }
    out.endLine();
}

void Decoder::decodeBasic() {
    out.clear();
    out.reserveFor(static_cast<std::size_t>(programEnd - programBegin));
    ptr = programBegin;
    if (programEnd > programBegin) {
        do decodeBasicLine();
        while (ptr < programEnd);
    }
}

void decodeBasic(std::span<const u8> program, const Dialect& dialect, const DisplayFlags& flags, DecodedProgram& out) {
    Decoder(program, dialect, flags, out).decodeBasic();
}
