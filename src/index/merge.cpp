/*
 * Merges a second index into an open one by attaching it to the same connection. mergeIndex first
 * makes sure that the other file exists, is not the same file and has the same schema version.
 * Copying the rows, dropping programs no longer held and rebuilding the versions then share one
 * transaction, and the other database is detached whether or not that succeeds.
 */
#include "index/merge.h"

#include "base/file_identity.h"
#include "base/shown.h"
#include "index/schema.h"
#include "index/store.h"
#include "index/versions.h"

namespace archive {

namespace {

// The other's rows, its containers numbered past ours.
void copyRows(Database& db) {
    // The order matters. Entries go before containers, because they are found through the
    // container rows. The offset is read after both deletes and before the inserts: if our highest
    // id is then 40, the other's container 3 becomes 43, and its parent and entries shift by the
    // same 40, while a null parent stays null. In `program` and `tosec`, a row that clashes with
    // one of ours is skipped.
    db.exec(
        "DELETE FROM entry WHERE container IN (SELECT id FROM container WHERE path IN "
        "(SELECT path FROM other.container WHERE parent IS NULL));"
        "DELETE FROM container WHERE path IN (SELECT path FROM other.container WHERE parent IS NULL);"
        "CREATE TEMP TABLE offset AS SELECT coalesce(max(id), 0) AS n FROM main.container;"
        "INSERT INTO container (id, path, member, parent, size, mtime, crc32, md5, sha1, format, problem) "
        "SELECT id + (SELECT n FROM offset), path, member, parent + (SELECT n FROM offset), size, mtime, crc32, md5, "
        "sha1, format, problem FROM other.container;"
        "INSERT INTO entry (container, number, name, type, length, program_length, autostart, deleted, sha1, dialect) "
        "SELECT container + (SELECT n FROM offset), number, name, type, length, program_length, autostart, deleted, "
        "sha1, dialect FROM other.entry;"
        "INSERT OR IGNORE INTO program (sha1, dialect, lines, line_hashes) "
        "SELECT sha1, dialect, lines, line_hashes FROM other.program;"
        "INSERT OR IGNORE INTO tosec (sha1, name) SELECT sha1, name FROM other.tosec;"
        "DROP TABLE offset;");
}

int otherVersion(Database& db) {
    Statement query = db.prepare("PRAGMA other.user_version");
    query.step();
    return static_cast<int>(query.integer(0));
}

}  // namespace

void mergeIndex(Database& db, const std::string& other) {
    const FileIdentity theirs = identityOf(other);
    // ATTACH would make a missing file an empty database.
    if (!theirs.known) throw DatabaseError("can't open " + shownPath(other));
    if (sameFile(identityOf(db.path()), theirs)) throw DatabaseError("can't merge an index into itself");
    Statement attach = db.prepare("ATTACH DATABASE ?1 AS other");
    attach.bind(1, other);
    attach.run();
    try {
        if (otherVersion(db) != kSchemaVersion) throw DatabaseError(shownPath(other) + " is no kelmot index of this version");
        // Lives inside the try block so that it has ended before either DETACH: SQLite will not
        // detach a database that an open transaction has read from.
        Transaction transaction(db);
        prepareSchema(db);
        copyRows(db);
        // Has to follow copyRows, whose deletes can leave program rows without an entry.
        IndexWriter(db).dropUnheldPrograms();
        rebuildVersions(db);
        transaction.commit();
    } catch (const DatabaseError&) {
        db.exec("DETACH DATABASE other");
        throw;
    }
    db.exec("DETACH DATABASE other");
}

}  // namespace archive
