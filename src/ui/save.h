// The save dialog.
#pragma once

#include "ui/viewer.h"

// Asks for a file name and, unless cancelled or left empty, writes the
// listing to that file. A file that cannot be written is reported in a
// small window; the listing is shown as before afterwards.
void save(Viewer& v);
