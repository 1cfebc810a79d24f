// Text that came from outside (a command-line argument, a file name) made
// safe to put in a message on a terminal.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "types.h"

// `text` with every byte that a terminal could take as a control
// (C0 and C1 controls, DEL) or that is not part of well-formed UTF-8
// written as \xNN; a backslash is doubled so the escapes stay unambiguous.
// Printable ASCII and well-formed UTF-8 text pass unchanged.
std::string shownText(std::string_view text);

// File name bytes as every catalogue text shows them: printable ASCII as it
// is, every other byte (control codes, the Spectrum's characters above 127)
// as '?'. Nothing from a file can reach a terminal as a control character.
std::string shownName(std::span<const u8> bytes);
std::string shownName(std::string_view text);

// A host path or file name as messages show it: printable ASCII and
// well-formed UTF-8 characters kept, control characters (C0, DEL, C1) and
// stray bytes as '?'.
std::string shownPath(std::string_view path);
