// The tables of the archive index (the manual documents them for those who
// ask the database with SQL of their own).
#pragma once

#include "index/sqlite.h"

namespace archive {

// The schema's version, kept in SQLite's user_version: an index of
// another version is refused rather than misread.
inline constexpr int kSchemaVersion = 1;

// Creates the tables in a new database; checks the version of an old one
// (DatabaseError when it is another's).
void prepareSchema(Database& db);
// Only checks, for a database opened to be read.
void checkSchema(Database& db);

}  // namespace archive
