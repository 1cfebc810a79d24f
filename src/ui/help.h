// The About window with the keyboard reference.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ui/screen.h"
#include "types.h"

namespace ui {

// The window, open until a key or a click.
std::unique_ptr<Screen> helpWindow(const u8* colors);
// Its keyboard reference, line by line: the listing's commands, the
// pointer buttons, then the other keys in one line.
std::vector<std::string> keyReference();

}  // namespace ui
