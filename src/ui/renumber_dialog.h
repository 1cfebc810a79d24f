// The renumber dialog: what the program is renumbered by, typed as
// START,STEP; Enter is the confirmation, Esc leaves the program alone.
#pragma once

#include <memory>

#include "config/palette.h"
#include "ui/screen.h"

namespace ui {

std::unique_ptr<Screen> renumberDialog(const Palette& palette);

}  // namespace ui
