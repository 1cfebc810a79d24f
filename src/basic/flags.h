// The display switches that decide what a decoding pass shows.
#pragma once

#include <optional>

#include "types.h"

struct DisplayFlags {
    // The values stored behind numbers, in braces after their digits.
    bool numbers = false;
    // Control codes by name with their parameters, and the ENTER that ends
    // each line.
    bool codes = false;
    // The text of REM lines; "[skiped]" in its place when off.
    bool comments = false;

    // The Spectrum's own characters (pound, copyright, block graphics,
    // user-defined graphics) as it draws them instead of by code.
    bool spectrumChars = false;
    // The digits of numbers whose stored value differs from them, marked.
    bool audit = false;
    // Each line's memory address before its number, counted from this
    // PROG; none shown when empty.
    std::optional<u16> addressesFrom = std::nullopt;
};
