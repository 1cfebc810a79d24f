// The renumber dialog: what the program is renumbered by, typed as
// START,STEP; Enter is the confirmation, Esc leaves the program alone.
#pragma once

#include <memory>
#include <optional>

#include "analysis/renumber.h"
#include "config/palette.h"
#include "ui/screen.h"

namespace ui {

// `steps` gets what Enter takes as START,STEP (an empty field is 10,10),
// or nothing when it is no such steps.
std::unique_ptr<Screen> renumberDialog(const Palette& palette, Then<std::optional<RenumberSteps>> steps);

}  // namespace ui
