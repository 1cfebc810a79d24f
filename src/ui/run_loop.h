// The one loop that reads input for every screen.
#pragma once

#include <memory>

#include "ui/screen.h"

namespace ui {

// The smallest terminal the screens are drawn on.
inline constexpr int kMinCols = 80;
inline constexpr int kMinRows = 25;

// Runs `first`, and every screen it opens, on the attached console until
// the last screen closes, one quits, or a signal asks the program to end;
// then leaves the console blank with the normal cursor and attribute 7.
// Returns the exit status: 0, or 128 + the signal that ended the run.
//
// The loop alone reads input. A resize lays every screen out again and
// draws them (or, while the terminal is too small, a notice that says so,
// and only the ways out of the top screen work). Pointer events reach the
// top screen with their cells kept on the screen; a release only reaches
// the screen that had the press.
int run(std::unique_ptr<Screen> first);

// Normal cursor, attribute 7, a blank screen, shown at once.
void leaveScreen();

}  // namespace ui
