// Several FILEs and directories at once, for the modes without a screen:
// --print (and --audit, --xref, --format), --list and --find. Each file is
// read and printed in turn, in the order of the arguments; a file that
// fails gives its one-line message on standard error and the rest go on.
#pragma once

#include "app/options.h"
#include "app/screenless.h"
#include "config/palette.h"

namespace app {

// Whether the command line reads its arguments as several FILEs: with
// --find or --recursive; with --print, --list, --audit or --xref, more
// than two arguments, a directory, or a second argument naming an existing
// file (otherwise it names a PROGRAM). The viewer, and a start without
// any of these options into a pipe, read FILE [PROGRAM] as they always did.
bool readsSeveralFiles(const Options& options);

// What the several-files form cannot do with this command line (--save,
// or -r without a mode on a terminal): the one-line usage message, empty when none.
std::string severalFilesRefusal(const Options& options, bool outIsTerminal);

// Reads every file the arguments stand for with `config` (the command
// line's switches applied). Returns, for --find, 0 when a line matched, 1
// when none did and 2 when a file failed; otherwise 1 when a file failed
// and 0 when none did. A failed write to standard output ends it: with 2
// under --find, 1 otherwise (the broken-pipe status for a reader gone).
// Under -r a file that is refused is reported when it is a Spectrum file
// by its content or its extension, and passed over otherwise.
int runSeveralFiles(const ConfigBlock& config, const Options& options, const ProcessIo& io);

}  // namespace app
