// --in-place: the program chosen, renumbered when asked, written into
// the disk image it came from in place of its own file. The image is
// replaced whole and atomically (see writeReplacing), after its old bytes
// were kept as FILE~; the other files on the disk stay byte for byte.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/screenless.h"
#include "formats/catalogue.h"

namespace app {

// What --in-place cannot go with, as the one-line message to show; empty
// when the command line is fine (or has no --in-place).
std::string inPlaceRefusal(const Options& options);

// Writes the program of `chosen` (one entry of `catalogue`, opened from
// `path`) back into `path`. Returns the exit status: kExitUsage when the
// file is no TR-DOS or +3 disk image (compressed or a member of an archive
// included), kExitFailure when the program does not fit or a write fails
// (the image then as it was).
int writeInPlace(const Catalogue& catalogue, const std::vector<std::size_t>& chosen, const std::string& path,
              const ProcessIo& io);

}  // namespace app
