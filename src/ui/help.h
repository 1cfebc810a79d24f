// The About window with the keyboard reference, and the window of the
// keys that it has no room for.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "config/palette.h"
#include "ui/screen.h"

namespace ui {

// The About window, open until a key or a click.
std::unique_ptr<Screen> helpWindow(const Palette& palette);
// Its keyboard reference, line by line: the listing's commands that have
// a line there, then the pointer buttons.
std::vector<std::string> keyReference();

// The window of the listing's other keys, two columns of moreKeys(), open
// until a key or a click.
std::unique_ptr<Screen> moreKeysWindow(const Palette& palette);
// Its lines, column by column: keys, then what they do.
std::vector<std::string> moreKeys();

}  // namespace ui
