// Builds coloured display lines piece by piece: writes a colour marker only
// where the colour changes, counts the console columns covered, and when the
// next piece would reach the console's last column stores the line in the
// display line list and goes on in a continuation line indented by six
// columns. A width of kNoWrap never wraps: each line is one display line,
// however long.
#pragma once

#include <cstddef>
#include <vector>

#include "basic/slist.h"
#include "types.h"

class LineBuilder {
public:
    static constexpr int kNoWrap = 0;

    // Lines `winCols` columns wide (or never wrapped) go to `list`.
    LineBuilder(int winCols, SList& list);

    // Starts an empty display line: pos, screenPos and currentColor 0.
    void startLine();
    // Appends the NUL-terminated text `buf` in colour `color` (marker 1..8).
    void putToken(u8 color, const u8* buf);
    void putToken(u8 color, const char* buf);
    // The same for a text of `size` bytes that need no NUL.
    void putToken(u8 color, const u8* buf, int size);
    // Appends `size` one-character pieces of one colour, exactly as that
    // many putToken calls of one character would.
    void putRun(u8 color, const u8* chars, int size);
    // Formats printf-style and appends the result as one piece; the piece is
    // never cut, however long the formatted text.
    void putString(u8 color, const char* fmtString, ...) __attribute__((format(printf, 3, 4)));
    // Stores the line under construction as the last display line.
    void endLine();

    // Where each display line starts in its BASIC line's text (markers and
    // the indent of continuation lines not counted), appended to `starts`
    // as lines are stored; none when not given.
    void recordStarts(std::vector<u32>* starts) { starts_ = starts; }

    // The display line under construction: marker bytes 1..8 and printable
    // bytes, NUL-terminated at index `pos` after every append. It grows to
    // hold a full display line at any console width, and without wrapping,
    // so it is never written past its end.
    const std::vector<u8>& lineBuf() const { return lineBuf_; }
    // Index in lineBuf where the next byte goes (markers count).
    int pos() const { return pos_; }
    // Console columns covered by the text of the line so far (markers do not).
    int screenPos() const { return screenPos_; }
    // Marker in force at the end of lineBuf; 0 while the line has none.
    u8 currentColor() const { return currentColor_; }

private:
    void reserveLine(std::size_t bytes);
    // Whether `cells` more columns would reach the console's last column.
    bool reachesLastColumn(int cells) const;
    // Closes the line and starts a continuation line in `color`.
    void wrap(u8 color);
    // Puts `size` bytes in colour `color` behind the line, a marker first
    // when the colour changes; the room is reserved already.
    void append(u8 color, const u8* buf, int size);

    int winCols_;
    SList& list_;
    std::vector<u8> lineBuf_;
    int pos_ = 0;
    int screenPos_ = 0;
    u8 currentColor_ = 0;
    // Text bytes of the BASIC line so far, and where the line being built
    // started in that text.
    u32 textPos_ = 0;
    u32 lineStart_ = 0;
    std::vector<u32>* starts_ = nullptr;
};
