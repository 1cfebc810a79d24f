// The field a BASIC line is edited in: the line's number and text as
// zmakebas writes them (escapes for what a keyboard cannot type).
#pragma once

#include <memory>
#include <string>

#include "config/palette.h"
#include "ui/screen.h"

namespace ui {

// `entered` gets the line as Enter takes it.
std::unique_ptr<Screen> editLineDialog(const Palette& palette, std::string text, Then<const std::string&> entered);

}  // namespace ui
