// Shared by the decoder, line builder and listing tests: keeps the global
// state a decoding pass reads and writes from leaking between tests, and
// turns the display line list into strings.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "decoder.h"
#include "geometry.h"
#include "linebuilder.h"
#include "listing.h"
#include "palette.h"
#include "program.h"

namespace decode_helpers {

// The three display switches: decoded numbers, control codes, comments.
struct Switches {
    u8 numbers;
    u8 codes;
    u8 comments;
};
inline constexpr Switches kAllOff{0, 0, 0};
inline constexpr Switches kAllOn{1, 1, 1};

// Saves fileBuf, basicSize, flag and winCols, and empties the listing, before
// each test; puts everything back afterwards.
class DecoderTest : public ::testing::Test {
protected:
    void SetUp() override {
        savedBuf_ = fileBuf;
        savedSize_ = basicSize;
        savedCols_ = winCols;
        std::memcpy(savedFlags_, flag, sizeof flag);
        clearListing();
        winCols = 80;
    }
    void TearDown() override {
        fileBuf = savedBuf_;
        basicSize = savedSize_;
        winCols = savedCols_;
        std::memcpy(flag, savedFlags_, sizeof flag);
        clearListing();
    }

    static void clearListing() {
        list.removeAll();
        lineList.removeAll();
        lineList2.removeAll();
        cur = 0;
    }

    static void setSwitches(Switches s) {
        flag[0] = s.numbers;
        flag[1] = s.codes;
        flag[2] = s.comments;
    }

    // Runs one pass over `program` and returns the display lines.
    static std::vector<std::string> decode(const std::vector<u8>& program, Switches s, int cols = 80) {
        fileBuf = program;
        basicSize = static_cast<int>(program.size());
        winCols = cols;
        setSwitches(s);
        decodeBasic();
        return listed();
    }

    static std::vector<std::string> listed() {
        std::vector<std::string> lines;
        for (unsigned i = 0; i < list.size(); ++i) lines.emplace_back(reinterpret_cast<const char*>(list[i]));
        return lines;
    }

private:
    std::vector<u8> savedBuf_;
    int savedSize_ = 0;
    int savedCols_ = 80;
    u8 savedFlags_[3] = {};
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
