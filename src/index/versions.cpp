#include "index/versions.h"

#include <map>
#include <string>
#include <utility>

#include "index/line_hashes.h"
#include "index/version_groups.h"

namespace archive {

namespace {

struct Distinct {
    std::string sha1, dialect;
    std::int64_t container = 0;
    std::int64_t number = 0;
};

// Every program once, at its first place (by path, member, number).
std::vector<Distinct> programsInPlaceOrder(Database& db) {
    Statement query = db.prepare(
        "SELECT e.sha1, e.dialect, e.container, e.number FROM entry e JOIN container c ON c.id = e.container "
        "WHERE e.dialect IS NOT NULL AND e.sha1 IS NOT NULL ORDER BY c.path, c.member, e.number");
    std::vector<Distinct> programs;
    std::map<std::pair<std::string, std::string>, bool> seen;
    while (query.step()) {
        Distinct d{query.text(0), query.text(1), query.integer(2), query.integer(3)};
        if (seen.emplace(std::pair{d.sha1, d.dialect}, true).second) programs.push_back(std::move(d));
    }
    return programs;
}

std::vector<VersionInput> inputsFor(Database& db, const std::vector<Distinct>& programs) {
    std::map<std::pair<std::string, std::string>, std::vector<std::uint64_t>> lines;
    Statement query = db.prepare("SELECT sha1, dialect, line_hashes FROM program");
    while (query.step()) lines[{query.text(0), query.text(1)}] = decodeLineHashes(query.blob(2));
    std::map<std::string, std::size_t> bytesIds;
    std::vector<VersionInput> inputs;
    inputs.reserve(programs.size());
    for (const Distinct& d : programs) {
        const std::size_t bytes = bytesIds.emplace(d.sha1, bytesIds.size()).first->second;
        auto found = lines.find({d.sha1, d.dialect});
        inputs.push_back({bytes, found != lines.end() ? std::move(found->second) : std::vector<std::uint64_t>{}});
    }
    return inputs;
}

}  // namespace

void rebuildVersions(Database& db) {
    const std::vector<Distinct> programs = programsInPlaceOrder(db);
    const std::vector<VersionInput> inputs = inputsFor(db, programs);
    const auto groups = versionGroups(inputs);
    db.exec("DELETE FROM version");
    Statement insert = db.prepare(
        "INSERT INTO version (grp, rank, sha1, dialect, share, container, number) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    for (std::size_t g = 0; g < groups.size(); ++g)
        for (std::size_t rank = 0; rank < groups[g].size(); ++rank) {
            const Distinct& d = programs[groups[g][rank].program];
            insert.bind(1, static_cast<std::int64_t>(g + 1)).bind(2, static_cast<std::int64_t>(rank));
            insert.bind(3, d.sha1).bind(4, d.dialect).bind(5, std::int64_t{groups[g][rank].share});
            insert.bind(6, d.container).bind(7, d.number);
            insert.run();
        }
}

}  // namespace archive
