// Text that came from outside (a command-line argument, a file name) made
// safe to put in a message on a terminal.
#pragma once

#include <string>
#include <string_view>

// `text` with every byte that a terminal could take as a control
// (C0 and C1 controls, DEL) or that is not part of well-formed UTF-8
// written as \xNN; a backslash is doubled so the escapes stay unambiguous.
// Printable ASCII and well-formed UTF-8 text pass unchanged.
std::string shownText(std::string_view text);

