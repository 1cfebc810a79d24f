// Merging indexes made apart (one a directory, on other machines): every
// row of the other index comes in with its stored paths; a file both hold
// keeps the other's rows, as indexing it again would.
#pragma once

#include <string>

#include "index/sqlite.h"

namespace archive {

// DatabaseError when `other` is no index or the same file as `db`.
void mergeIndex(Database& db, const std::string& other);

}  // namespace archive
