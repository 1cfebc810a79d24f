// The go-to-line dialog.
#pragma once

#include <memory>
#include <string>

#include "ui/screen.h"
#include "types.h"

namespace ui {

// The window that asks for a BASIC line number: five digits at most, so
// the value always fits.
std::unique_ptr<Screen> goToDialog(const u8* colors);
// The number the digits typed in it stand for.
unsigned lineNumberOf(const std::string& digits);

}  // namespace ui
