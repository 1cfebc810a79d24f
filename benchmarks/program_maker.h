// Programs for the benchmarks: deterministic, tokenised BASIC.
#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "types.h"

inline void appendLine(std::vector<u8>& program, unsigned number, const std::vector<u8>& body) {
    program.push_back(static_cast<u8>(number >> 8));
    program.push_back(static_cast<u8>(number & 0xFF));
    program.push_back(static_cast<u8>(body.size() & 0xFF));
    program.push_back(static_cast<u8>(body.size() >> 8));
    program.insert(program.end(), body.begin(), body.end());
}

inline void appendText(std::vector<u8>& body, const char* text) { body.insert(body.end(), text, text + std::strlen(text)); }

// Digits followed by the hidden integer form of `value`.
inline void appendNumber(std::vector<u8>& body, unsigned value) {
    appendText(body, std::to_string(value).c_str());
    body.insert(body.end(), {0x0E, 0x00, 0x00, static_cast<u8>(value & 0xFF), static_cast<u8>(value >> 8), 0x00});
}

// A deterministic mix of the kinds of lines a game or utility is made of.
inline std::vector<u8> realisticProgram(std::size_t targetSize) {
    std::vector<u8> program;
    unsigned number = 10;
    for (unsigned i = 0; program.size() < targetSize; ++i, number += 10) {
        std::vector<u8> body;
        switch (i % 8) {
            case 0:  // REM banner
                body.push_back(0xEA);
                appendText(body, " ---- section of the game: move, draw and score ----");
                break;
            case 1:  // LET x=x+1: IF x>31 THEN LET x=0
                body.push_back(0xF1);
                appendText(body, "x=x+");
                appendNumber(body, 1);
                body.push_back(':');
                body.push_back(0xFA);
                appendText(body, "x>");
                appendNumber(body, 31);
                body.push_back(0xCB);
                body.push_back(0xF1);
                appendText(body, "x=");
                appendNumber(body, 0);
                break;
            case 2:  // PRINT AT y,x; INK 6;"text"
                body.push_back(0xF5);
                body.push_back(0xAC);
                appendText(body, "y,x;");
                body.push_back(0xD9);
                appendNumber(body, 6);
                appendText(body, ";\"SCORE: \";s;\"  LIVES: \";l");
                break;
            case 3:  // PRINT with embedded colour controls
                body.push_back(0xF5);
                body.insert(body.end(), {'"', 0x10, 0x02, 'G', 'A', 'M', 'E', 0x11, 0x07, ' ', 'O', 'V', 'E', 'R', '"'});
                body.insert(body.end(), {';', 0x16, 0x0A, 0x05, '"', '!', '"'});
                break;
            case 4:  // FOR i=1 TO 100 STEP 0.5
                body.push_back(0xEB);
                appendText(body, "i=");
                appendNumber(body, 1);
                body.push_back(0xCC);
                appendNumber(body, 100);
                body.push_back(0xCD);
                appendText(body, "0.5");
                body.insert(body.end(), {0x0E, 0x80, 0x00, 0x00, 0x00, 0x00});
                break;
            case 5:  // RANDOMIZE USR 15619: REM : LOAD "code"
                body.insert(body.end(), {0xF9, 0xC0});
                appendNumber(body, 15619);
                body.insert(body.end(), {':', 0xEA, ':', 0xEF});
                appendText(body, "\"code\"CODE");
                break;
            case 6:  // DATA line of many numbers
                body.push_back(0xE4);
                for (unsigned v = 0; v < 12; ++v) {
                    if (v) body.push_back(',');
                    appendNumber(body, (i * 37 + v * 11) % 256);
                }
                break;
            default:  // GO SUB 9000
                body.push_back(0xED);
                appendNumber(body, 9000);
                break;
        }
        body.push_back(0x0D);
        appendLine(program, number, body);
    }
    return program;
}

