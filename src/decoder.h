// The program pass: turns the tokenised BASIC program in fileBuf into display
// lines (through the line builder) and fills both line-number indexes.
#pragma once

#include "types.h"

// Where the decoder stands within a line.
enum Mode { NORMAL = 0, INSIDE_QUOTAS = 1, INSIDE_REM = 2 };

// Next program byte to read.
extern const u8* ptr;
// Body bytes of the current line read so far.
extern u16 count;

// One full pass over fileBuf[0 .. basicSize): empties list, lineList and
// lineList2, refills them and sets cur to 0. Reads flag[] and winCols.
void decodeBasic();
// Decodes the line that starts at ptr and leaves ptr behind it.
void decodeBasicLine();
// Returns the byte at ptr and moves on; count + 1. At the end of the program
// it reads nothing and returns 0.
u8 GC();
// Two bytes by GC, less significant first; count + 2.
u16 GW();
