// What a decoding pass produces: one logical line per BASIC line, each a
// sequence of coloured pieces, independent of any console width. Laying the
// pieces out at a width (layout.h) gives the display lines; the pieces keep
// exactly the boundaries the wrapping needs, so no width ever needs a new
// decoding pass.
#pragma once

#include <cstddef>
#include <vector>

#include "types.h"

class DecodedProgram {
public:
    // A BASIC line: its number and its pieces, bytes [begin, end) of
    // stream(); `at`, where it starts in the program.
    struct Line {
        u16 basicLine;
        u32 begin;
        u32 end;
        u32 at = 0;
    };

    // Every piece starts with a header byte, the colour marker (markerOf a
    // role, or kHighlightMarker; see config/palette.h) with kRunBit set for
    // a run, then its length (two bytes, low first), then its text. A piece
    // is wrapped as a whole; a run is a sequence of one-character pieces of
    // one colour stored together.
    static constexpr u8 kRunBit = 0x80;
    static constexpr std::size_t kHeaderBytes = 3;

    void clear();
    // Room for the decoding of a program of `programBytes` bytes, which
    // spares the stream its regrowing on the way.
    void reserveFor(std::size_t programBytes);
    void beginLine(u16 basicLine, u32 at = 0);
    // Appends a piece of `size` bytes that is never cut by a wrap.
    void piece(u8 color, const char* text, std::size_t size);
    void piece(u8 color, const char* text);
    // Appends a one-character piece: most of a program's text, so it is
    // inline, and extends the open run of its colour when there is one.
    void character(u8 color, u8 c) {
        if (openRun_ != npos && stream_[openRun_] == (color | kRunBit)) {
            const std::size_t size = stream_[openRun_ + 1] | stream_[openRun_ + 2] << 8;
            if (size < 0xFFFF) {
                stream_[openRun_ + 1] = static_cast<u8>((size + 1) & 0xFF);
                stream_[openRun_ + 2] = static_cast<u8>((size + 1) >> 8);
                stream_.push_back(c);
                ++lineText_;
                return;
            }
        }
        startRun(color, c);
    }
    // Gives the last `count` characters of the line (as far as they are
    // one-character pieces at its end) the colour `color` instead.
    void recolourLast(std::size_t count, u8 color);
    // Gives the first piece of line `line` the colour `color`.
    void recolourFirst(std::size_t line, u8 color);
    // Bytes of text the current line holds so far.
    std::size_t lineTextSize() const { return lineText_; }
    void endLine();

    const std::vector<Line>& lines() const { return lines_; }
    const std::vector<u8>& stream() const { return stream_; }

private:
    void header(u8 tag, std::size_t size);
    void startRun(u8 color, u8 c);

    std::vector<u8> stream_;
    std::vector<Line> lines_;
    std::size_t lineText_ = 0;
    // Where the header of the run being extended starts; npos when the last
    // piece is not a run.
    std::size_t openRun_ = npos;
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);
};
