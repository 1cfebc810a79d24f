/*
 * Keeps the container, entry and program tables in step with scanned files. knownUnder() gives the
 * row ids and stamps already held, remove() takes such an id, and add() inserts a file's rows
 * without looking for older ones of the same path, so a changed file needs remove() first.
 * Programs are shared between entries by hash and dialect and stay until dropUnheldPrograms().
 * Nothing here opens a transaction, so a failure midway keeps the rows written before it unless
 * the caller holds one.
 */
#include "index/store.h"

#include "index/line_hashes.h"

namespace archive {

std::unordered_map<std::string, KnownFile> knownUnder(Database& db, const std::string& root) {
    // Below a directory: every path from "root/" up to (not with) "root0",
    // '0' being the character after '/'.
    const std::string prefix = root.ends_with('/') ? root : root + '/';
    std::string beyond = prefix;
    // For root "a/b" the range runs from "a/b/" to "a/b0": "a/b/x" lies inside, "a/b.tap" and
    // "a/bc" do not.
    beyond.back() = '0';
    Statement query = db.prepare(
        "SELECT id, path, size, mtime FROM container WHERE parent IS NULL AND "
        "(path = ?1 OR (path >= ?2 AND path < ?3))");
    query.bind(1, root).bind(2, prefix).bind(3, beyond);
    std::unordered_map<std::string, KnownFile> known;
    while (query.step()) known[query.text(1)] = KnownFile{query.integer(0), FileStamp{query.integer(2), query.integer(3)}};
    return known;
}

// The statements are compiled once here and reused, so the tables must exist already.
IndexWriter::IndexWriter(Database& db)
    : db_(db),
      container_(db.prepare("INSERT INTO container (path, member, parent, size, mtime, crc32, md5, sha1, format, problem) "
                            "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)")),
      entry_(db.prepare("INSERT INTO entry (container, number, name, type, length, program_length, autostart, deleted, "
                        "sha1, dialect) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)")),
      program_(db.prepare("INSERT OR IGNORE INTO program (sha1, dialect, lines, line_hashes) VALUES (?1, ?2, ?3, ?4)")),
      removeEntries_(db.prepare(
          "DELETE FROM entry WHERE container IN (SELECT id FROM container WHERE id = ?1 OR parent = ?1)")),
      removeContainers_(db.prepare("DELETE FROM container WHERE id = ?1 OR parent = ?1")) {}

void IndexWriter::add(const ScannedFile& file) {
    if (file.containers.empty()) return;
    addContainer(file.containers.front(), file.path, std::nullopt, file.stamp.mtime);
    // Read before the members go in, as each container insert changes it. All members hang
    // directly from this row, which lets remove() reach them with one level of parent.
    const std::int64_t outer = db_.lastInsertId();
    for (const ScannedEntry& e : file.containers.front().entries) addEntry(e, outer);
    for (std::size_t i = 1; i < file.containers.size(); ++i) {
        addContainer(file.containers[i], file.path, outer, std::nullopt);
        const std::int64_t member = db_.lastInsertId();
        for (const ScannedEntry& e : file.containers[i].entries) addEntry(e, member);
    }
}

void IndexWriter::addContainer(const ScannedContainer& c, const std::string& path, std::optional<std::int64_t> parent,
                               std::optional<std::int64_t> mtime) {
    Statement& s = container_;
    s.bind(1, path).bind(2, c.member).bind(4, c.size);
    parent ? s.bind(3, *parent) : s.bindNull(3);
    mtime ? s.bind(5, *mtime) : s.bindNull(5);
    s.bind(6, static_cast<std::int64_t>(c.digests.crc32)).bind(7, hexOf(c.digests.md5)).bind(8, hexOf(c.digests.sha1));
    s.bind(9, c.format).bind(10, c.problem);
    s.run();
}

void IndexWriter::addEntry(const ScannedEntry& e, std::int64_t container) {
    Statement& s = entry_;
    // The type is a single char with no NUL after it, so its length is given.
    s.bind(1, container).bind(2, e.number).bind(3, e.name).bind(4, std::string_view(&e.type, 1)).bind(5, e.length);
    e.programLength ? s.bind(6, *e.programLength) : s.bindNull(6);
    e.autostart ? s.bind(7, *e.autostart) : s.bindNull(7);
    s.bind(8, e.deleted ? 1 : 0).bind(9, e.sha1);
    e.program ? s.bind(10, e.program->dialect) : s.bindNull(10);
    s.run();
    // An entry without a SHA-1 keeps its dialect but gets no program row, as the hash is part of
    // that table's key.
    if (!e.program || !e.sha1) return;
    // The same program met in a second file runs into INSERT OR IGNORE, and the first row stays.
    program_.bind(1, *e.sha1).bind(2, e.program->dialect).bind(3, static_cast<std::int64_t>(e.program->lineHashes.size()));
    program_.bindBlob(4, encodeLineHashes(e.program->lineHashes));
    program_.run();
}

void IndexWriter::remove(std::int64_t id) {
    // Entries go first: their DELETE finds the members through the container rows.
    removeEntries_.bind(1, id);
    removeEntries_.run();
    removeContainers_.bind(1, id);
    removeContainers_.run();
}

void IndexWriter::dropUnheldPrograms() {
    db_.exec("DELETE FROM program WHERE NOT EXISTS "
             "(SELECT 1 FROM entry e WHERE e.sha1 = program.sha1 AND e.dialect = program.dialect)");
}

}  // namespace archive
