// The go-to-line dialog.
#pragma once

#include <memory>
#include <string>

#include "config/palette.h"
#include "ui/screen.h"

namespace ui {

// The window that asks for a BASIC line number: five digits at most, so
// the value always fits.
// Enter gives `line` the number typed; nothing typed, nothing is given.
std::unique_ptr<Screen> goToDialog(const Palette& palette, Then<unsigned> line);
// The number the digits typed in it stand for.
unsigned lineNumberOf(const std::string& digits);

}  // namespace ui
