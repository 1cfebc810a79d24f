// The save dialog and the export it leads to.
#pragma once

#include <memory>
#include <string>

#include "config/palette.h"
#include "ui/screen.h"
#include "ui/viewer.h"

namespace ui {

// The window that asks for the file name; it names the format when it is
// not the text file.
std::unique_ptr<Screen> saveDialog(const Palette& palette, ListingFormat format);
inline std::unique_ptr<Screen> saveDialog(const Palette& palette) { return saveDialog(palette, ListingFormat::Text); }
// Writes the listing to the file named in the dialog in v.saveAs's format:
// the text file or the web page as shown (the variables too, when they
// are), or the program as zmakebas text (what cannot go back counted in a
// notice). A file that cannot be written opens a small window that says so.
Reaction saveListing(Viewer& v, const std::string& typedName);

}  // namespace ui
