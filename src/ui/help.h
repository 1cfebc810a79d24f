// The About window with the keyboard reference.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "config/palette.h"
#include "ui/screen.h"

namespace ui {

// The window, open until a key or a click.
std::unique_ptr<Screen> helpWindow(const Palette& palette);
// Its keyboard reference, line by line: the listing's commands, the
// pointer buttons, then the other keys in one line.
std::vector<std::string> keyReference();

}  // namespace ui
