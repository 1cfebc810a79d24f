// zmakebas's labels mode (zmakebas -l): program lines without numbers,
// numbered from 10 by 2 (or by "-s START -i STEP" on the "# zmakebas -l"
// line heading the text). "@name:" at the start of a line names it (alone
// on its line, it names the next one); "@name" anywhere else but in a REM
// stands for that line's number, the name ending at a blank, a colon or
// the line's end. Names are case-sensitive.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// True when `all` reads as labels-mode text: headed by a "# zmakebas"
// line with -l, or with no line starting with a number, at least one
// starting with "@name:".
bool looksLabelled(std::string_view all);

// The same text with numbered lines, as zmakebas numbers them, and the
// heading's "-a @name" given as that line's number. Nothing, with `error`
// ("line 3 of the text: no label @x"), for a reference to a label that
// is not there, a label named twice, or a line past 9999.
std::optional<std::string> numberLabels(std::string_view all, std::string& error);
