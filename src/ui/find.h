// Find: the entry window for the text, and the search that brings the
// match into view and highlights it.
#pragma once

#include <memory>
#include <string>

#include "config/palette.h"
#include "ui/screen.h"
#include "ui/viewer.h"

namespace ui {

// The window that asks for the text ('/' forward, '?' backward).
// `text` gets what Enter takes.
std::unique_ptr<Screen> findDialog(const Palette& palette, bool forward, Then<const std::string&> text);
// Looks for `text` afresh in the given direction.
void startFind(Viewer& v, const std::string& text, bool forward);
// Looks for v.findText from the match shown (or the top line); brings a
// match into view; a failure or a wrap leaves a notice. True when found.
bool search(Viewer& v, bool forward);

}  // namespace ui
