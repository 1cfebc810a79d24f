// Find: a one-line entry window for the text, and the search that brings
// the match into view and highlights it.
#pragma once

#include "ui/viewer.h"

// Asks for the text to look for ('/' forward, '?' backward) and looks for
// it; true when the listing band needs a repaint.
bool askFind(Viewer& v, bool forward);
// Looks for the last text again, in its own direction or against it
// ('n', 'N'); true when the listing band needs a repaint.
bool findAgain(Viewer& v, bool sameDirection);
