// The notes that make zmakebas text come back to the very bytes of its
// program when kelmot reads it: "#%" lines, which zmakebas passes over as
// comments, written before the line they concern (see
// formats/zmakebas_text.h for their words). A line that its text gives
// back exactly needs none.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "basic/dialect.h"
#include "types.h"

namespace zmb {

// The notes for the BASIC line `line` (its four head bytes and everything
// up to where the next line starts) whose content is written as
// `content` under the number `written` (-1 when it is written as a
// comment): its number when zmakebas is given another, the hidden numbers
// the text does not make again, or, when more than those differ, its
// bytes. The content is read back as text of `dialect` is (tokeniser.h).
std::string lineNotes(std::span<const u8> line, int written, std::string_view content, const Dialect& dialect);

// `word` and the bytes in hexadecimal, as many "#%" lines as it takes.
std::string byteNotes(std::string_view word, std::span<const u8> bytes);

}  // namespace zmb
