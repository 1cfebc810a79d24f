// --format=png: the picture of a SCREEN$ entry, a loose screen file or a
// snapshot's screen, saved (--save) or printed to a pipe (--print).
#pragma once

#include <string>

#include "app/options.h"
#include "app/screenless.h"
#include "formats/catalogue.h"

namespace app {

// Writes the picture `options` mean (see picture::chosenPicture) in the
// picture format --format names, never onto a terminal. `shownFile` names
// the file in messages. Returns the exit status.
int runPicture(const Catalogue& catalogue, const Options& options, const ProcessIo& io, const std::string& shownFile);

}  // namespace app
