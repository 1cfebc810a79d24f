// The About window with the keyboard reference.
#pragma once

#include "ui/viewer.h"

// Shows the window until one key or pointer press, which is consumed, then
// puts the screen back as it was.
void help(Viewer& v);
