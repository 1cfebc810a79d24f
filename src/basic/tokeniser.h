// A line's text turned into tokenised bytes, as the Spectrum does when the
// line is typed and entered: keywords become their codes, each number gets
// the five hidden bytes the ROM stores for its digits (rom_numbers.h), and
// the escapes zmakebas reads stand for the bytes a keyboard cannot type:
//   \{n} \{0xNN}   the byte n (never a keyword or part of a number)
//   \a .. \u       the graphics characters (UDGs) 144..164
//   \  followed by two of ' ', '\'', '.', ':'   a block character 128..143
//   \*  ©,  `  £,  \\  a backslash,  \@  an at sign
// Outside strings and the comment, spaces only separate; a keyword is
// written as it is listed ("GO TO", "<="; "GOTO", "OPEN#" too), in either
// case, a whole run of letters, and a digit right behind a variable's
// name is part of the name. After REM the rest of the line is the comment
// as written (the one space after the keyword separates).
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "basic/rom_numbers.h"
#include "types.h"

// A number of a line as it stands: its digits ("1.5", "BIN 101") and its
// five hidden bytes.
struct LineNumberForm {
    std::string digits;
    StoredBytes bytes;
};

struct TokenisedLine {
    // The line's content and its final ENTER (no number, no length).
    std::vector<u8> body;
    // Where each number's marker stands in `body`, in order.
    std::vector<std::size_t> markers;
};

// Tokenises `text`, the line behind its number. A number whose digits
// equal those of one in `keep` (taken in order, each at most once) keeps
// that one's hidden bytes instead of the ROM's.
TokenisedLine tokeniseLine(std::string_view text, std::span<const LineNumberForm> keep = {});

// The numbers of a tokenised line's content with their digits as the
// listing shows them, for `keep`.
std::vector<LineNumberForm> numberForms(std::span<const u8> body);
