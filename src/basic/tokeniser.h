// A line's text turned into tokenised bytes, as the machine does when the
// line is typed and entered: keywords become their codes, each number gets
// the five hidden bytes the ROM stores for its digits (rom_numbers.h).
//
// The Spectrum's BASIC is read as zmakebas writes it, with its escapes for
// the bytes a keyboard cannot type:
//   \{n} \{0xNN}   the byte n (never a keyword or part of a number)
//   \a .. \u       the graphics characters (UDGs) 144..164
//   \  followed by two of ' ', '\'', '.', ':'   a block character 128..143
//   \*  ©,  `  £,  \\  a backslash,  \@  an at sign
// Outside strings and the comment, spaces only separate; a keyword is
// written as it is listed ("GO TO", "<="; "GOTO", "OPEN#" too), in either
// case, a whole run of letters, and a digit right behind a variable's
// name is part of the name. After REM the rest of the line is the comment
// as written (the one space after the keyword separates).
//
// NextBASIC is read in the Next's own text form, as its bas2txt writes it
// (export/next_text.h): its keywords by name, each followed by one space
// and, behind anything but another keyword, a space before it too (those
// spaces separate, as do one before '<' or '>' and one after, and the one
// between ';' and a keyword); every other space is the line's own, kept
// as typed, and the hidden number stands behind the spaces after its
// digits. Where a statement starts, ';' starts a comment and '.' a dot
// command (text up to the next ':' outside quotes); '%' starts an integer
// expression, whose numbers ("12", "$ff", "@101") get no hidden number,
// up to a separator outside its brackets (',', ';', ':', '\'', a closing
// bracket, THEN, TO, STEP, LINE, ELSE) or, for the variable LET, FOR or a
// statement assigns to, its '='. "$ff" and "@101" elsewhere are numbers
// like others. Its escapes are \{n}, \A .. \U (the UDGs) and the UTF-8 of
// £, © and the block characters.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "basic/dialect.h"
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

// Tokenises `text`, the line behind its number, in `dialect` (the 48K's
// or NextBASIC). A number whose digits equal those of one in `keep` (taken
// in order, each at most once) keeps that one's hidden bytes instead of
// the ROM's.
TokenisedLine tokeniseLine(std::string_view text, std::span<const LineNumberForm> keep = {},
                           const Dialect& dialect = spectrum48());

// The numbers of a tokenised line's content with their digits as the
// listing shows them, for `keep`.
std::vector<LineNumberForm> numberForms(std::span<const u8> body);
