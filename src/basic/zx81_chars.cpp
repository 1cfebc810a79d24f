#include "basic/zx81_chars.h"

#include "basic/spectrum_chars.h"

namespace zx81 {

namespace {

// The graphics 0x01-0x07 as quadrants in the Spectrum's order of bits (1
// top right, 2 top left, 4 bottom right, 8 bottom left), so that they take
// the Spectrum's block glyphs; 0x80-0x87 are their complements.
constexpr u8 kQuadrants[8] = {0, 2, 1, 3, 8, 10, 9, 11};

// 0x0B-0x3F as ASCII, the pound sign (0x0C) aside.
constexpr char kAscii[] = "\"#$:?()><=+-*/;,.0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr u8 kFirstAscii = 0x0B;
constexpr u8 kPound = 0x0C;
constexpr u8 kPoundCp437 = 0x9C;
constexpr u8 kShadeCp437 = 0xB1;
constexpr u8 kLastCharacter = 0x3F;

u8 trueVideo(u8 code) {
    if (code < 8) return spectrumGlyph(static_cast<u8>(0x80 + kQuadrants[code]));
    if (code == 8) return kShadeCp437;
    if (code == 9) return kLowerHalfShade;
    if (code == 10) return kUpperHalfShade;
    if (code == kPound) return kPoundCp437;
    return static_cast<u8>(kAscii[code - kFirstAscii]);
}

constexpr const char* kKeywords[64] = {
    nullptr,   "AT ",      "TAB ",     nullptr,   "CODE ",   "VAL ",    "LEN ",    "SIN ",
    "COS ",    "TAN ",     "ASN ",     "ACS ",    "ATN ",    "LN ",     "EXP ",    "INT ",
    "SQR ",    "SGN ",     "ABS ",     "PEEK ",   "USR ",    "STR$ ",   "CHR$ ",   "NOT ",
    "**",      " OR ",     " AND ",    "<=",      ">=",      "<>",      " THEN ",  " TO ",
    " STEP ",  "LPRINT ",  "LLIST ",   "STOP",    "SLOW",    "FAST",    "NEW",     "SCROLL",
    "CONT",    "DIM ",     "REM ",     "FOR ",    "GOTO ",   "GOSUB ",  "INPUT ",  "LOAD ",
    "LIST ",   "LET ",     "PAUSE ",   "NEXT ",   "POKE ",   "PRINT ",  "PLOT ",   "RUN ",
    "SAVE ",   "RAND ",    "IF ",      "CLS",     "UNPLOT ", "CLEAR",   "RETURN",  "COPY",
};

constexpr const char* kFunctionCharacters[3] = {"RND", "INKEY$", "PI"};

}  // namespace

Character character(u8 code) {
    if (code <= kLastCharacter) return {trueVideo(code), false};
    if (code >= kInverseBit && code < kInverseBit + 8) {
        // An inverted quadrant graphic is another quadrant graphic.
        return {spectrumGlyph(static_cast<u8>(0x80 + (15 - kQuadrants[code - kInverseBit]))), false};
    }
    if (code >= kInverseBit && code <= (kInverseBit | kLastCharacter)) return {trueVideo(code & 0x3F), true};
    return {};
}

const char* keywordName(u8 code) {
    if (code >= 0x40 && code <= 0x42) return kFunctionCharacters[code - 0x40];
    if (code >= kFirstKeyword) return kKeywords[code - kFirstKeyword];
    return nullptr;
}

char asciiOf(u8 code) {
    if (code == 0) return ' ';
    if (code < kFirstAscii || code == kPound || code > kLastCharacter) return 0;
    return kAscii[code - kFirstAscii];
}

}  // namespace zx81
