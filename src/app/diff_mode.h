// --diff A B: the listings of two versions of a program compared line by
// line by BASIC line number, as a unified diff on standard output. A and B
// are each a FILE with an optional PROGRAM within it.
#pragma once

#include "app/options.h"
#include "app/screenless.h"
#include "config/palette.h"

namespace app {

// Returns 0 when the two listings are the same, 1 when they differ, 2 on
// trouble (a file that cannot be read, a program not named), as diff does.
int runDiff(const ConfigBlock& config, const Options& options, const ProcessIo& io);

}  // namespace app
