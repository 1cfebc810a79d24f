// The program pass: turns tokenised BASIC into logical lines of coloured
// pieces (decoded.h), one per BASIC line, honouring the display switches.
#pragma once

#include <cstddef>
#include <functional>
#include <span>

#include "basic/decoded.h"
#include "basic/dialect.h"
#include "basic/flags.h"
#include "config/palette.h"
#include "types.h"

// Where the decoder stands within a line.
enum Mode { NORMAL = 0, INSIDE_QUOTAS = 1, INSIDE_REM = 2 };

// A number the pass decodes (its five bytes taken as a value, not shown by
// code) and where it stands.
struct NumberSite {
    // The BASIC line in program order (0 for the first) and its number.
    std::size_t lineIndex;
    u16 basicLine;
    // The statement within the line, from 1: one more behind every ':'
    // outside strings and comments and behind every THEN.
    unsigned statement;
    // Offsets into the program: the line's first body byte, the marker.
    std::size_t bodyBegin;
    std::size_t marker;
};

// A keyword the pass takes as one of the statement (outside strings and
// comments, in a place its type allows) and where it stands.
struct KeywordSite {
    // The BASIC line in program order (0 for the first) and its number.
    std::size_t lineIndex;
    u16 basicLine;
    // The statement within the line, counted as for NumberSite.
    unsigned statement;
    // The keyword's code.
    u8 code;
    // Offsets into the program: the line's first body byte, the keyword,
    // and one past the line's last body byte (never past the program).
    std::size_t bodyBegin;
    std::size_t at;
    std::size_t bodyEnd;
};

class Decoder {
public:
    // `dialect`: the BASIC the program is written in, the program's own
    // (the 128K's lists bytes 163 and 164 as SPECTRUM and PLAY, not the
    // graphics characters T and U).
    Decoder(std::span<const u8> program, const Dialect& dialect, const DisplayFlags& flags, DecodedProgram& out);

    // One full pass over the program: empties the output and fills it again.
    void decodeBasic();
    // Decodes the line that starts at ptr and leaves ptr behind it.
    void decodeBasicLine();
    // Returns the byte at ptr and moves on; count + 1. At the end of the
    // program it reads nothing and returns 0.
    u8 GC();
    // Two bytes by GC, less significant first; count + 2.
    u16 GW();

    // The BASIC the pass reads.
    const Dialect& dialect() const { return d; }

    using NumberHook = std::function<void(const NumberSite&)>;
    // Called for every number the pass decodes, whatever the switches.
    void onNumber(NumberHook hook) { numberHook = std::move(hook); }

    using KeywordHook = std::function<void(const KeywordSite&)>;
    // Called for every keyword of a statement the pass reads, whatever the
    // switches.
    void onKeyword(KeywordHook hook) { keywordHook = std::move(hook); }

    using StringHook = std::function<void(std::size_t closingQuote)>;
    // Called as a string of a statement ends, its closing quote decoded:
    // that quote's offset into the program.
    void onStringEnd(StringHook hook) { stringHook = std::move(hook); }

private:
    // Where the pass stands within the current line.
    struct LineState {
        Mode mode = NORMAL;
        // A keyword has been read in the statement.
        int tokenDetected = 0;
        // The keyword type a statement keyword must have here (1 where a
        // statement begins, 0 inside one).
        int tokType = 1;
        unsigned statement = 1;
        u16 basicLine = 0;
        std::size_t bodyBegin = 0;
        std::size_t bodyEnd = 0;
        // Where the statement's text starts (behind the line head or a ':').
        std::size_t statementBegin = 0;
    };

    std::size_t bytesLeft() const { return static_cast<std::size_t>(programEnd - ptr); }
    bool remStartsTRDOSCommand() const;
    bool startsComment(const LineState& line) const;
    void decodeNumber(const LineState& line);
    void showCode(u8 b);
    // A text byte as the dialect's character set shows it.
    void character(u8 cb) { out.character(d.inverse[cb] ? kInverseMarker : markerOf(Role::Text), d.display[cb]); }
    bool spectrumCharacter(u8 cb);
    void keyword(u8 cb, LineState& line);
    void decodeItem(u8 cb, u8 pb, u16 lineSize, LineState& line);
    // A character of the text: a colon or THEN's statement, a comment's
    // start, a string's quotes tracked.
    void textCharacter(u8 cb, LineState& line);
    // A control code with `parameters` bytes behind it (INK 2, AT 3,4).
    void controlWithParameters(u8 cb, std::size_t parameters);

    const u8* programBegin;
    // One past the last program byte. Nothing at or beyond it is ever read.
    const u8* programEnd;
    const DisplayFlags& flags;
    const Dialect& d;
    DecodedProgram& out;
    // Next program byte to read.
    const u8* ptr;
    // Body bytes of the current line read so far.
    u16 count = 0;
    NumberHook numberHook;
    KeywordHook keywordHook;
    StringHook stringHook;
};

// Decodes `program`, written in `dialect`, with the switches `flags` into `out`.
void decodeBasic(std::span<const u8> program, const Dialect& dialect, const DisplayFlags& flags, DecodedProgram& out);
