// Builds coloured display lines piece by piece: writes a colour marker only
// where the colour changes, counts the console columns covered, and when the
// next piece would reach the console's last column stores the line in `list`
// and goes on in a continuation line indented by six columns.
#pragma once

#include <vector>

#include "types.h"

// The display line under construction: marker bytes 1..8 and printable
// bytes, NUL-terminated at index `pos` after every append. It grows to hold
// a full display line at any console width, so it is never written past its
// end.
extern std::vector<u8> lineBuf;
// Index in lineBuf where the next byte goes (markers count).
extern int pos;
// Console columns covered by the text of the line so far (markers do not).
extern int screenPos;
// Marker in force at the end of lineBuf; 0 while the line has none.
extern u8 currentColor;

// Starts an empty display line: pos, screenPos and currentColor 0.
void startLine();
// Appends the NUL-terminated text `buf` in colour `color` (marker 1..8).
void putToken(u8 color, const u8* buf);
void putToken(u8 color, const char* buf);
// Formats printf-style and appends the result as one piece; the piece is
// never cut, however long the formatted text.
void putString(u8 color, const char* fmtString, ...) __attribute__((format(printf, 2, 3)));
