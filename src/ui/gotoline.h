// The go-to-line dialog.
#pragma once

#include "ui/viewer.h"

// Asks for a BASIC line number: 0..99999, or -1 when cancelled or left empty.
int input(Viewer& v);
