// The listing's part that follows the program's jumps (Tab, Shift+Tab,
// Enter, Backspace, x); what it follows and where it has been are the
// viewer's jumps (ui/jumps.h).
#pragma once

#include <span>

#include "ui/commands.h"

namespace ui {

class ListingScreen;

// The rows of its keys, in the order help lists them.
std::span<const Command<ListingScreen>> followCommands();

}  // namespace ui
