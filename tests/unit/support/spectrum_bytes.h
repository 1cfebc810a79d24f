// Spectrum BASIC lines built byte by byte for the tests: a statement's
// parts (keyword codes, text, numbers with their hidden form) joined into
// a line with its ENTER.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "container_helpers.h"
#include "types.h"
#include "viewer_harness.h"

namespace spectrum_bytes {

// Digits followed by a hidden integer that may say otherwise.
inline std::vector<u8> number(const std::string& digits, unsigned hidden) {
    std::vector<u8> out(digits.begin(), digits.end());
    out.insert(out.end(), {0x0E, 0x00, 0x00, static_cast<u8>(hidden & 0xFF), static_cast<u8>(hidden >> 8), 0x00});
    return out;
}
inline std::vector<u8> number(unsigned value) { return number(std::to_string(value), value); }

inline std::vector<u8> chars(const std::string& s) { return {s.begin(), s.end()}; }

// Line `n` whose body is `parts`, then ENTER.
inline std::vector<u8> line(unsigned n, std::initializer_list<std::vector<u8>> parts) {
    std::vector<u8> body = containers::concat(parts);
    body.push_back(0x0D);
    return harness::basicLine(n, body);
}

}  // namespace spectrum_bytes
