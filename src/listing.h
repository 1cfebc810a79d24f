// The decoded listing: display lines, the two line-number indexes and the
// view position. Every decoding pass rebuilds them.
#pragma once

#include "islist.h"
#include "slist.h"

// Display lines in listing order: marker bytes 1..8 and printable bytes.
extern SList list;
// BASIC line number -> index of the line's first display line.
extern ISList lineList;
// Index of a first display line -> BASIC line number.
extern ISList lineList2;
// Index of the display line shown on the first listing row.
extern unsigned cur;
