// kelmot --index=DB: building the archive index of the directories (or
// files) named, merging other indexes into it, and answering its
// questions (--copies, --identical, --versions, --dat) as text or JSON.
#pragma once

#include "app/options.h"
#include "app/screenless.h"

namespace app {

// Whether the command line asks for the index (--index or one of its
// questions, which are refused without it).
bool asksIndex(const Options& options);

// In grep's spirit: 0 when a question found something (or DB was built or
// merged into), 1 when it found nothing, 2 on an error (DB that cannot be
// written, a file or directory that cannot be read, a DAT that cannot be
// read). A damaged file is told on standard error and is no error.
int runIndexMode(const Options& options, const ProcessIo& io);

}  // namespace app
