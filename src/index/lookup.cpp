/*
 * Finds what else in an index matches a program in hand. findInIndex opens the database for
 * reading, checks its schema before any query, and looks the program up by the SHA-1 of its saved
 * bytes: first for entries with that sum, then for the other members of its version groups.
 * findsNotice puts the two counts into words.
 */
#include "index/lookup.h"

#include "base/file_identity.h"
#include "index/digests.h"
#include "index/schema.h"

namespace archive {

namespace {

// Columns 0 to 3 must be path, member, number and name, the order both queries below select them
// in.
Place placeAt(const Statement& row) {
    return Place{row.text(0), row.maybeText(1), static_cast<int>(row.integer(2)), row.text(3)};
}

// Only 1 takes `one`; 0 takes `many`, as in "0 copies".
std::string counted(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

IndexFinds findInIndex(const std::string& dbPath, const Program& program, int ownNumber) {
    Database db(dbPath, Database::Mode::Read);
    checkSchema(db);
    const std::string sha1 = hexOf(sha1Of(savedBytes(program)));
    const std::string dialect(program.dialect->name);
    IndexFinds finds;
    Statement copies = db.prepare(
        "SELECT c.path, c.member, e.number, e.name FROM entry e JOIN container c ON c.id = e.container "
        "WHERE e.sha1 = ?1 AND e.dialect IS NOT NULL ORDER BY c.path, c.member, e.number");
    copies.bind(1, sha1);
    while (copies.step()) {
        Place place = placeAt(copies);
        // The number is compared first, so a file's identity is looked up only for entries that
        // bear the program's own number.
        const bool own = place.number == ownNumber && sameFile(identityOf(place.path), program.file);
        if (!own) finds.copies.push_back(std::move(place));
    }
    // The inner SELECT finds the groups that hold this sum in this dialect. The AND NOT then drops
    // the rows with both, which are the program itself and not another version. Column 4, the
    // share, comes after the four that placeAt reads.
    Statement versions = db.prepare(
        "SELECT c.path, c.member, v.number, e.name, v.share FROM version v JOIN container c ON c.id = v.container "
        "JOIN entry e ON e.container = v.container AND e.number = v.number "
        "WHERE v.grp IN (SELECT grp FROM version WHERE sha1 = ?1 AND dialect = ?2) "
        "AND NOT (v.sha1 = ?1 AND v.dialect = ?2) ORDER BY v.grp, v.rank");
    versions.bind(1, sha1).bind(2, dialect);
    while (versions.step()) finds.versions.push_back({placeAt(versions), static_cast<int>(versions.integer(4))});
    return finds;
}

std::string findsNotice(const IndexFinds& finds) {
    return counted(finds.copies.size(), "copy", "copies") + ", " + counted(finds.versions.size(), "version", "versions") +
           " in the index";
}

}  // namespace archive
