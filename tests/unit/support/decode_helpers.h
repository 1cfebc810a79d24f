// Shared by the decoder, line builder and listing tests: a decoding pass
// laid out at a width, and the display line list as strings.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "basic/decoder.h"
#include "basic/linebuilder.h"
#include "basic/listing.h"

namespace decode_helpers {

// The three display switches: decoded numbers, control codes, comments.
struct Switches {
    bool numbers;
    bool codes;
    bool comments;
};
inline constexpr Switches kAllOff{0, 0, 0};
inline constexpr Switches kAllOn{1, 1, 1};

inline DisplayFlags flagsOf(Switches s) { return DisplayFlags{.numbers = s.numbers, .codes = s.codes, .comments = s.comments}; }

inline std::vector<std::string> linesOf(const SList& list) {
    std::vector<std::string> lines;
    for (unsigned i = 0; i < list.size(); ++i) lines.emplace_back(reinterpret_cast<const char*>(list[i]));
    return lines;
}

inline std::vector<u8> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Each test owns a listing; decode() runs one pass into it.
class DecoderTest : public ::testing::Test {
protected:
    // Runs one pass over `program` laid out at `cols` and returns the
    // display lines.
    std::vector<std::string> decode(const std::vector<u8>& program, Switches s, int cols = 80) {
        decodeBasic(program, spectrum48(), flagsOf(s), decoded);
        layOut(decoded, cols, listing);
        return listed();
    }

    std::vector<std::string> listed() const { return linesOf(listing.list); }

    DecodedProgram decoded;
    Listing listing;
};

// Colour markers 1..8 written as "⟨n⟩" (bytes above 127 never occur in a
// display line, so the notation cannot clash with listing text).
inline std::string visible(const std::string& line) {
    std::string out;
    for (const char c : line) {
        if (c >= 1 && c <= 8) {
            out += "\u27e8";
            out += static_cast<char>('0' + c);
            out += "\u27e9";
        } else {
            out += c;
        }
    }
    return out;
}

// The columns a display line covers: its bytes less the markers.
inline int columns(const std::string& line) {
    int n = 0;
    for (const char c : line)
        if (c < 1 || c > 8) ++n;
    return n;
}

}  // namespace decode_helpers
