// The groups of versions in the index, made again from the programs' line
// hashes whenever files were added or taken out.
#pragma once

#include "index/sqlite.h"

namespace archive {

void rebuildVersions(Database& db);

}  // namespace archive
