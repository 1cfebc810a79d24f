// ZX81 programs built byte by byte for the tests: lines in the ZX81's own
// codes, and .p files around them with the system variables a ZX81 saves.
#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "types.h"

namespace zx81_bytes {

// Letters, digits and blanks of `text` in the ZX81's codes.
inline std::vector<u8> chars(std::string_view text) {
    std::vector<u8> out;
    for (const char c : text) {
        if (c >= 'A' && c <= 'Z') out.push_back(static_cast<u8>(0x26 + (c - 'A')));
        else if (c >= '0' && c <= '9') out.push_back(static_cast<u8>(0x1C + (c - '0')));
        else if (c == '"') out.push_back(0x0B);
        else if (c == '=') out.push_back(0x14);
        else if (c == '.') out.push_back(0x1B);
        else out.push_back(0x00);
    }
    return out;
}

inline std::vector<u8> cat(std::initializer_list<std::vector<u8>> parts) {
    std::vector<u8> out;
    for (const std::vector<u8>& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// One line: number (high byte first), length, body, NEWLINE.
inline std::vector<u8> line(u16 number, const std::vector<u8>& body) {
    const std::size_t size = body.size() + 1;
    std::vector<u8> out{static_cast<u8>(number >> 8), static_cast<u8>(number & 0xFF), static_cast<u8>(size & 0xFF),
                        static_cast<u8>(size >> 8)};
    out.insert(out.end(), body.begin(), body.end());
    out.push_back(0x76);
    return out;
}

// The number marker and the five bytes of `value` (a whole number up to
// 65535) in the ZX81's floating form.
inline std::vector<u8> number(unsigned value) {
    if (value == 0) return {0x7E, 0, 0, 0, 0, 0};
    int exponent = 0;
    while ((value >> exponent) != 0) ++exponent;
    const u32 mantissa = (value << (32 - exponent)) & 0x7FFFFFFF;
    return {0x7E, static_cast<u8>(0x80 + exponent), static_cast<u8>(mantissa >> 24), static_cast<u8>(mantissa >> 16),
            static_cast<u8>(mantissa >> 8), static_cast<u8>(mantissa)};
}

inline void put16(std::vector<u8>& bytes, std::size_t at, unsigned value) {
    bytes[at] = static_cast<u8>(value & 0xFF);
    bytes[at + 1] = static_cast<u8>(value >> 8);
}

// A .p file: the system variables (VERSN at 16393 onward, 116 bytes), the
// program from 16509, a collapsed display file (25 NEWLINEs), then the
// variables and their end marker. NXTLIN points at the line at offset
// `nextLineAt` of the program (none when beyond it).
inline std::vector<u8> pFile(const std::vector<u8>& program, const std::vector<u8>& variables = {},
                             std::size_t nextLineAt = 0xFFFF) {
    std::vector<u8> file(116, 0);
    const unsigned dFile = 16509 + static_cast<unsigned>(program.size());
    const unsigned vars = dFile + 25;
    const unsigned eLine = vars + static_cast<unsigned>(variables.size()) + 1;
    put16(file, 3, dFile);
    put16(file, 5, dFile + 1);  // DF_CC
    put16(file, 7, vars);
    put16(file, 11, eLine);
    put16(file, 32, nextLineAt < program.size() ? 16509 + static_cast<unsigned>(nextLineAt) : dFile);
    file.insert(file.end(), program.begin(), program.end());
    file.insert(file.end(), 25, 0x76);
    file.insert(file.end(), variables.begin(), variables.end());
    file.push_back(0x80);
    return file;
}

}  // namespace zx81_bytes
