// A NextBASIC program in the Next's own text form, which its txt2bas
// turns back into the program: "#autostart N" when it starts itself, then
// one line per BASIC line, its number, a space and its content, keywords
// by name (spaced as the Next's bas2txt spaces them), numbers by their
// digits alone (txt2bas makes the hidden bytes again). In strings and
// comments the UDGs are "\A".."\U", block graphics, pound and copyright
// their Unicode characters; any other byte that no typed line can hold
// there comes out as "\{n}" with a warning naming its line.
#pragma once

#include "export/zmakebas.h"
#include "formats/program.h"

ZmakebasText nextText(const Program& program);

// The same text with kelmot's notes ("#%" lines, formats/zmakebas_text.h),
// which txt2bas passes over: read back, it is the very program, as
// NextBASIC. A first "#% basic next" says so when no "#autostart" does;
// before a line that reads back otherwise than its bytes (spaces the text
// form drops, a hidden number that differs from its digits, ...) stand
// the hidden numbers or the bytes it needs, and at the end the bytes after
// the last line and the variables.
ZmakebasText nextTextWithNotes(const Program& program);
