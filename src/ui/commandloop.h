// The command loop: one key, one command, until the user quits.
#pragma once

#include "ui/viewer.h"

// Runs until Esc, F10 or the right pointer button; `lastRow` is the 0-based
// index of the last screen row (where the key bar is).
void commandLoop(Viewer& v, unsigned lastRow);

// Restores the plain console state on the way out: normal cursor, the
// default attribute, a cleared screen.
void quitScreen(Viewer& v);
