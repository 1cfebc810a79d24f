// The listing's commands: one row each (see ui/commands.h).
#pragma once

#include <span>

#include "ui/commands.h"
#include "ui/listing_screen.h"

namespace ui {

std::span<const Command<ListingScreen>> listingCommands();
// The listing's key bar: ten function-key buttons of eight cells each.
const KeyBar& listingKeyBar();

}  // namespace ui
