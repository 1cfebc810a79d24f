// The command loop: one key, one command, until the user quits.
#pragma once

#include "ui/viewer.h"

// How the listing was left: Esc or the right pointer button (back to a
// catalogue, where there is one), or F10 or q.
enum class LoopEnd { Escape, Quit };

// Runs until Esc, F10 (or q) or the right pointer button; follows the
// terminal's size as it changes.
LoopEnd commandLoop(Viewer& v);

// Restores the plain console state on the way out: normal cursor, the
// default attribute, a cleared screen.
void quitScreen(Viewer& v);
// The same without a viewer: normal cursor, attribute 7, a blank screen.
void leaveScreen();
