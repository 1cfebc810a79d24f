// The listing's part for the machine code in the program (m, d, D, p):
// it keeps no state of its own, only its rows.
#pragma once

#include <span>

#include "analysis/machine_code.h"
#include "ui/commands.h"
#include "ui/viewer.h"

namespace ui {

class ListingScreen;

// The disassembly where a USR call goes, or a notice when the program and
// the files it loads do not hold that address.
Reaction openCodeAt(Viewer& v, const UsrCall& call);

// The rows of the code part's keys, in the order help lists them.
std::span<const Command<ListingScreen>> codeCommands();

}  // namespace ui
