// --in-place: the program chosen, renumbered when asked, written into
// the disk image it came from in place of its own file (see
// export/into_image.h): every byte it was not asked to change stays, a
// write of nothing changed writes nothing, and the old image is kept in a
// new backup.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/screenless.h"
#include "export/opened_file.h"

namespace app {

// What --in-place cannot go with, as the one-line message to show; empty
// when the command line is fine (or has no --in-place).
std::string inPlaceRefusal(const Options& options);

// Writes the program of `chosen` (one entry of `catalogue`, opened from
// `path`) back into `path`, which must still be the file it was read
// from. Returns the exit status: kExitOk when written or when there was
// nothing to write ("kelmot: FILE: nothing to write"), kExitUsage when the
// file is no TR-DOS or +3 disk image (compressed or a member of an archive
// included), kExitFailure when it is refused ("kelmot: FILE: not written:
// REASON", the image as it was).
int writeInPlace(OpenedFile& opened, const std::vector<std::size_t>& chosen, const ProcessIo& io);

}  // namespace app
