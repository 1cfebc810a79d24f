// How single bytes of a tokenised line are written for zmakebas to read
// back: its keyword spellings, its escapes for the Spectrum's own
// characters (\a..\u, block drawings, \*, `), and \{n} for everything a
// typed line could not hold.
#pragma once

#include <string>
#include <string_view>

#include "types.h"

namespace zmb {

// The text zmakebas turns into keyword `code` (165..255), without spaces
// around it: "GO TO", "DEF FN", "<=". VAL$ comes out as \{174}, since
// zmakebas reads "VAL$" as VAL followed by "$".
std::string keywordText(u8 code);

// True when zmakebas would read the run of letters `word` (a whole run,
// neither letter before nor after it) as the start of a keyword: "to",
// "pi", "go" (of GO TO), "inkey" (of INKEY$).
bool startsKeyword(std::string_view word);

// "\{n}".
std::string numbered(u8 b);

// A byte of a string or REM body as zmakebas reads it back to that byte:
// printable ASCII as it is (backslash and @ escaped), £ as `, © as \*,
// blocks as their drawing, UDGs as \a..\u, anything else \{n}.
std::string charText(u8 b);

}  // namespace zmb
