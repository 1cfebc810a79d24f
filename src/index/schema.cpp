#include "index/schema.h"

#include <string>

namespace archive {

namespace {

// container: a file found under a directory indexed, or a member of one
// (a zip's files, what a gzip or bzip2 file holds), with its sums;
// entry: a file in a container as --list numbers it;
// program: a BASIC program by its bytes, with the hashes of its lines;
// version: the groups of versions, made again whenever the index changes;
// tosec: the names DAT files gave containers, by the container's SHA-1.
constexpr const char* kTables = R"sql(
CREATE TABLE IF NOT EXISTS container (
    id INTEGER PRIMARY KEY,
    path TEXT NOT NULL,
    member TEXT,
    parent INTEGER REFERENCES container(id),
    size INTEGER NOT NULL,
    mtime INTEGER,
    crc32 INTEGER NOT NULL,
    md5 TEXT NOT NULL,
    sha1 TEXT NOT NULL,
    format TEXT,
    problem TEXT
);
CREATE INDEX IF NOT EXISTS container_path ON container(path);
CREATE INDEX IF NOT EXISTS container_sha1 ON container(sha1);
CREATE INDEX IF NOT EXISTS container_parent ON container(parent);
CREATE TABLE IF NOT EXISTS entry (
    container INTEGER NOT NULL REFERENCES container(id),
    number INTEGER NOT NULL,
    name TEXT NOT NULL,
    type TEXT NOT NULL,
    length INTEGER NOT NULL,
    program_length INTEGER,
    autostart INTEGER,
    deleted INTEGER NOT NULL DEFAULT 0,
    sha1 TEXT,
    dialect TEXT,
    PRIMARY KEY (container, number)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS entry_program ON entry(sha1, dialect);
CREATE TABLE IF NOT EXISTS program (
    sha1 TEXT NOT NULL,
    dialect TEXT NOT NULL,
    lines INTEGER NOT NULL,
    line_hashes BLOB NOT NULL,
    PRIMARY KEY (sha1, dialect)
) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS version (
    grp INTEGER NOT NULL,
    rank INTEGER NOT NULL,
    sha1 TEXT NOT NULL,
    dialect TEXT NOT NULL,
    share INTEGER NOT NULL,
    container INTEGER NOT NULL REFERENCES container(id),
    number INTEGER NOT NULL,
    PRIMARY KEY (grp, rank)
) WITHOUT ROWID;
CREATE INDEX IF NOT EXISTS version_program ON version(sha1, dialect);
CREATE TABLE IF NOT EXISTS tosec (
    sha1 TEXT NOT NULL,
    name TEXT NOT NULL,
    PRIMARY KEY (sha1, name)
) WITHOUT ROWID;
CREATE VIEW IF NOT EXISTS place AS
    SELECT c.path, c.member, e.number, e.name, e.sha1, e.dialect, t.name AS tosec
    FROM entry e JOIN container c ON c.id = e.container LEFT JOIN tosec t ON t.sha1 = c.sha1
    WHERE e.dialect IS NOT NULL;
)sql";

int versionOf(Database& db) {
    Statement query = db.prepare("PRAGMA user_version");
    query.step();
    return static_cast<int>(query.integer(0));
}

bool isEmpty(Database& db) {
    Statement query = db.prepare("SELECT count(*) FROM sqlite_master");
    query.step();
    return query.integer(0) == 0;
}

}  // namespace

void checkSchema(Database& db) {
    const int version = versionOf(db);
    if (version == kSchemaVersion) return;
    if (version == 0 && isEmpty(db)) throw DatabaseError("no index in it");
    throw DatabaseError(version == 0 ? "not a kelmot index"
                                     : "an index of another kelmot (version " + std::to_string(version) + ")");
}

void prepareSchema(Database& db) {
    if (!isEmpty(db)) {
        checkSchema(db);
        return;
    }
    db.exec(std::string(kTables) + "PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";");
}

}  // namespace archive
