// What a byte means in a line of tokenised BASIC, for each BASIC Kelmot
// reads: the keyword table, the byte classes, how a number and a line are
// stored, what starts a comment. Every part that reads a program's text
// asks its Dialect; no other place names these bytes.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "basic/tokens.h"
#include "types.h"

struct VariableForm;

enum class DialectId : u8 { Spectrum48, Spectrum128, Next, Zx81 };

// Byte classes of a line's text (Dialect::classOf).
enum ByteClass : u8 {
    kTextByte = 0,         // shown as itself
    kOtherByte = 1,        // shown by its code
    kKeywordByte = 2,      // a keyword
    kPrintControlByte = 3, // PRINT comma, backspace
    kColourByte = 4,       // a colour control and its one parameter byte
    kPositionByte = 5,     // AT or TAB and their two parameter bytes
    kNumberByte = 6,       // the number marker and the hidden number behind it
};

// The keywords a reading aid looks for; 0 where the dialect has none.
struct KeywordCodes {
    u8 then = 0;
    u8 to = 0;
    u8 step = 0;
    u8 bin = 0;
    u8 val = 0;
    u8 usr = 0;
    u8 line = 0;
    u8 save = 0;
    u8 let = 0;
    u8 forLoop = 0;
    // The statement keywords a line number may follow: LLIST, RESTORE,
    // GO TO, GO SUB, LIST, RUN.
    std::array<u8, 6> lineTargets{};
    // A procedure called by name, and where it is defined.
    u8 proc = 0;
    u8 defproc = 0;
    // ELSE, behind which a statement starts as behind THEN.
    u8 elseKeyword = 0;
};

struct Dialect {
    DialectId id;
    // How --list names it, the title row's short tag, the value --basic
    // takes.
    std::string_view name;
    std::string_view tag;
    std::string_view option;

    // Every keyword by its code; an empty name for a byte that is none.
    std::array<Token, 256> keywords{};
    // The class of every byte.
    std::array<u8, 256> classes{};
    // The lowest keyword code: a number marker right behind a keyword is
    // no number (BIN aside).
    u8 firstKeyword = 0;
    // In strings and comments the keywords from this code up are still
    // shown as keywords; lower codes are characters there.
    u8 keywordsInTextFrom = 0;
    // Whether a keyword out of its place (a statement keyword inside a
    // statement) turns the rest of the line into unreadable bytes, as the
    // Spectrum's own syntax never writes it.
    bool strictKeywordPlaces = true;
    // Whether a statement may start without a keyword (an implied LET):
    // its numbers are numbers all the same.
    bool impliedLet = false;
    // Whether "REM :" and a TR-DOS command stay BASIC.
    bool trdosRem = false;
    // Whether the keywords in a REM are listed by name (the ZX81) rather
    // than by code (the Spectrum, whose syntax check never writes them).
    bool keywordsInComments = false;

    // The character set: for every text byte the display byte it shows as
    // (ASCII, code page 437 or a glyph code, see spectrum_chars.h), and
    // whether it is drawn in inverse video; its ASCII form where it has one
    // (digits, signs, letters, the blank), else 0, for the parts that read
    // numbers and names in a line. The Spectrum's own characters above 127
    // are drawn its way only when `spectrumCharacters` and the display
    // switch say so.
    std::array<u8, 256> display{};
    std::array<bool, 256> inverse{};
    std::array<char, 256> ascii{};
    bool spectrumCharacters = true;
    // The bytes a line typed on the machine can hold in a REM: the rest
    // there is machine code.
    std::array<bool, 256> typeableInRem{};
    // How the variables area names and keeps its variables.
    const VariableForm* variables = nullptr;

    u8 enter = 0;         // ends every line
    u8 numberMarker = 0;  // the hidden number follows
    u8 numberBytes = 0;   // the hidden number's bytes
    u8 rem = 0;
    u8 quote = 0;
    u8 colon = 0;
    // A byte that starts a comment where a statement starts (0: none).
    u8 commentMark = 0;
    // A byte that starts an integer expression whose digits carry no
    // hidden number (0: none).
    u8 integerMark = 0;
    // Bytes that start a hexadecimal ("$ff") and a binary ("@101") literal,
    // and a dot command ("." and its name where a statement starts, the
    // rest of the statement its text) (0: none).
    u8 hexMark = 0;
    u8 binaryMark = 0;
    u8 dotCommandMark = 0;
    KeywordCodes codes{};

    // How a line sits in memory: its number (high byte first or not), then
    // the length of its body (low byte first), then the body.
    bool lineNumberHighFirst = true;
    static constexpr std::size_t kLineHeadBytes = 4;

    int classOf(u8 b) const { return classes[b]; }
    bool isKeyword(u8 b) const { return classes[b] == kKeywordByte; }
    const Token& keyword(u8 b) const { return keywords[b]; }
    // The keyword's name without the spaces around it.
    std::string_view keywordName(u8 b) const;
    // Bytes a control code or the number marker carries behind it.
    std::size_t parameterBytes(u8 b) const {
        switch (classes[b]) {
            case kColourByte: return 1;
            case kPositionByte: return 2;
            case kNumberByte: return numberBytes;
            default: return 0;
        }
    }

    // The number and body length of the line whose head is at `head`
    // (kLineHeadBytes bytes there).
    struct LineHead {
        u16 number;
        std::size_t length;
    };
    LineHead lineHead(const u8* head) const {
        const u16 number = lineNumberHighFirst ? static_cast<u16>(head[0] << 8 | head[1])
                                               : static_cast<u16>(head[1] << 8 | head[0]);
        return {number, static_cast<std::size_t>(head[2] | head[3] << 8)};
    }
};

// The 48K Spectrum's BASIC, its 128K BASIC (SPECTRUM and PLAY), and the
// ZX Spectrum Next's NextBASIC.
const Dialect& spectrum48();
const Dialect& spectrum128();
const Dialect& nextBasic();
// The ZX81's BASIC (zx81_chars.h).
const Dialect& zx81Basic();

// The dialect `id` names; nullptr for one this build does not read.
// Every dialect, in the order --help names them.
std::vector<const Dialect*> allDialects();
// Their --basic words: "48|128|next|zx81" with ("|", "|"), "48, 128, next
// or zx81" with (", ", " or ").
std::string dialectOptions(std::string_view between, std::string_view last);

const Dialect* findDialect(DialectId id);
// The dialect --basic calls `option` ("48", "128", "next", "zx81"), if
// there is such a name (the dialect itself may still be missing).
std::optional<DialectId> dialectIdNamed(std::string_view option);
