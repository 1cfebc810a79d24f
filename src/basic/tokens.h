// The fixed vocabulary of tokenised ZX Spectrum BASIC: keyword texts and
// types, control-code names, byte classes and the bytes that can start a
// TR-DOS command behind "REM :". The dialects (dialect.h) are built from
// these tables; the parts that read a program ask a dialect.
#pragma once

#include "types.h"

// One keyword as the listing shows it.
struct Token {
    // Listing text, spaces around the keyword included; at most 10 characters.
    char name[11];
    // 0: function/operator/qualifier (inside a statement),
    // 1: statement keyword (only where a statement begins),
    // 2: colour item, allowed in both places.
    u8 type;
};

inline constexpr int noTokens = 91;
// Keywords 165..255; the entry for code c is tokenTable[c - 165].
extern const Token tokenTable[noTokens];

// The 128K's keywords, SPECTRUM (163) and PLAY (164): statements, where
// the 48K has the graphics characters T and U; index code - 163.
extern const Token tokens128[2];

// Position controls: "AT" (22), "TAB" (23); index code - 22.
extern const char CtrlCharTable1[2][4];
// Colour controls: "INK" (16) .. "OVER" (21); index code - 16.
extern const char CtrlCharTable2[6][8];

// Byte classes of a line's text:
// 0 printable 32..127, 1 other (shown by code), 2 keyword 165..255,
// 3 PRINT comma (6) / backspace (8), 4 colour control 16..21 + 1 byte,
// 5 AT/TAB 22..23 + 2 bytes, 6 number marker 14 + 5 bytes.
inline int getType(u8 b) {
    if (b >= 165) return 2;
    if (b >= 32 && b <= 127) return 0;
    switch (b) {
        case 6:
        case 8: return 3;
        case 14: return 6;
        case 16: case 17: case 18: case 19: case 20: case 21: return 4;
        case 22:
        case 23: return 5;
        default: return 1;
    }
}

// 1 if `byte` may start a TR-DOS command written as "REM :<command>", else 0.
int isTRDOSCommand(u8 byte);
