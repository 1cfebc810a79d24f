// The save dialog and the export it leads to.
#pragma once

#include <memory>
#include <string>

#include "config/palette.h"
#include "ui/screen.h"
#include "ui/viewer.h"

namespace ui {

// The window that asks for the file name; its prompt names the format
// when it is not the text file.
// `name` gets the file name Enter takes.
std::unique_ptr<Screen> saveDialog(const Palette& palette, const OutputFormat& format, Then<const std::string&> name);
inline std::unique_ptr<Screen> saveDialog(const Palette& palette, Then<const std::string&> name) {
    return saveDialog(palette, textFormat(), std::move(name));
}
// Writes the program to the file named in the dialog in v.saveAs's format:
// a listing format gets the listing as shown (the variables too, when they
// are), the others the program; what the format cannot keep is counted in
// a notice. A file that cannot be written opens a small window that says so.
Reaction saveListing(Viewer& v, const std::string& typedName);

}  // namespace ui
