// A program written as zmakebas text, read back: kelmot's own
// --format=zmakebas text, or any text zmakebas takes ("NUMBER content"
// lines, "#" comments, a backslash at the end joining the next line).
// Each line is tokenised as the Spectrum does when it is typed
// (basic/tokeniser.h). Kelmot's own text carries notes in "#%" lines,
// which zmakebas passes over, for what the text alone cannot give back;
// each concerns the next line that is not a note:
//   #% line N          the line's number is N (zmakebas takes 0..9999, rising)
//   #% number K HEX    its K-th hidden number (from 1) is these five bytes
//   #% raw HEX         the line is these bytes, head and all (repeated: more)
// and at the end, the bytes of the program after its last line and the
// variables saved with it:
//   #% after HEX
//   #% variables HEX
// The command line "# zmakebas -a N -n NAME ..." at the top gives the
// autostart line and the name.
//
// Text in the Next's own form (export/next_text.h) is NextBASIC: it says
// so before its first program line with "#autostart N" (the autostart
// line) or with the note
//   #% basic next
// Its lines are read as the Next's text form is (basic/tokeniser.h): the
// content starts behind the one space after the number, no backslash
// joins lines, and £, © and the block graphics may stand as their UTF-8
// characters. The notes are the same.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "formats/program.h"
#include "types.h"

namespace text_notes {
inline constexpr std::string_view kPrefix = "#% ";
inline constexpr std::string_view kLine = "line";
inline constexpr std::string_view kNumber = "number";
inline constexpr std::string_view kRaw = "raw";
inline constexpr std::string_view kAfter = "after";
inline constexpr std::string_view kVariables = "variables";
inline constexpr std::string_view kBasic = "basic";
// The note that says the text is NextBASIC, a line of its own.
inline constexpr std::string_view kNextBasicNote = "#% basic next";
}  // namespace text_notes

// True when `bytes` read as zmakebas text: printable ASCII lines (tabs and
// CR allowed; in the Next's text UTF-8 too), each blank, a "#" comment or
// starting with a line number in its first column, at least one of them a
// program line.
bool looksLikeZmakebasText(std::span<const u8> bytes);

struct TextProgram {
    Program program;  // its dialect NextBASIC for the Next's text, else the 48K's
    std::string name;  // from -n, else the name the caller gave
};

// The program of zmakebas text, named `fallbackName` (the file's) when its
// heading gives no -n; nullopt with `error` ("line 12 of the text: ...")
// when a line is none of the above or a note is broken.
std::optional<TextProgram> readZmakebasText(std::span<const u8> bytes, std::string& error,
                                            std::string_view fallbackName = {});
