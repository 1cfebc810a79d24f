// The save dialog and the export it leads to.
#pragma once

#include <memory>
#include <string>

#include "config/palette.h"
#include "ui/screen.h"
#include "ui/viewer.h"

namespace ui {

// The window that asks for the file name.
std::unique_ptr<Screen> saveDialog(const Palette& palette);
// Writes the listing as shown (the variables too, when they are) to the
// file named in the dialog; a file that cannot be written opens a small
// window that says so.
Reaction saveListing(const Viewer& v, const std::string& typedName);

}  // namespace ui
