// The three display switches that decide what a decoding pass shows.
#pragma once

#include "types.h"

struct DisplayFlags {
    // flag[0]: show hidden numbers, flag[1]: show control codes,
    // flag[2]: show comments. Non-zero is on.
    u8 flag[3] = {0, 0, 0};

    // The Spectrum's own characters (pound, copyright, block graphics,
    // user-defined graphics) as it draws them instead of by code.
    bool spectrumChars = false;
    // The digits of numbers whose stored value differs from them, marked.
    bool audit = false;

    bool numbers() const { return flag[0] != 0; }
    bool codes() const { return flag[1] != 0; }
    bool comments() const { return flag[2] != 0; }
};

// Switches a display flag: 0 becomes 1, anything else 0.
inline void toggleFlag(u8& f) { f = f == 0 ? 1 : 0; }
