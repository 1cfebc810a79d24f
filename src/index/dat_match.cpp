/*
 * Builds lookup tables from the DAT's roms, then walks the index's containers once, looks up each
 * one's names and stores them in the index as it goes. The result keeps containers without a
 * match, with an empty list of names, so both writers can report them too.
 */
#include "index/dat_match.h"

#include <algorithm>
#include <map>
#include <unordered_map>

#include "base/shown.h"
#include "index/json_text.h"

namespace archive {

namespace {

using Names = std::vector<std::string>;

// Keeps the names in DAT order and drops repeats, as when a game lists the same file twice.
void addName(Names& names, const std::string& name) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
}

// The DAT's names by each of the sums.
struct DatNames {
    std::unordered_map<std::string, Names> bySha1, byMd5;
    // An ordered map, because the standard library has no hash for a pair.
    std::map<std::pair<std::uint32_t, std::int64_t>, Names> byCrcAndSize;

    // A rom is entered under every sum it has. One the DAT leaves out gets no entry, or all roms
    // lacking it would share a key.
    explicit DatNames(const std::vector<DatRom>& roms) {
        for (const DatRom& rom : roms) {
            if (!rom.sha1.empty()) addName(bySha1[rom.sha1], rom.game);
            if (!rom.md5.empty()) addName(byMd5[rom.md5], rom.game);
            // A CRC-32 is short enough for different files to share one, so it counts only
            // together with the size.
            if (rom.crc32 && rom.size) addName(byCrcAndSize[{*rom.crc32, *rom.size}], rom.game);
        }
    }

    Names namesOf(const std::string& sha1, const std::string& md5, std::uint32_t crc, std::int64_t size) const {
        // The first kind of sum that matches settles it; names found by weaker sums are not added
        // to those of a stronger one.
        if (const auto n = bySha1.find(sha1); n != bySha1.end()) return n->second;
        if (const auto n = byMd5.find(md5); n != byMd5.end()) return n->second;
        if (const auto n = byCrcAndSize.find({crc, size}); n != byCrcAndSize.end()) return n->second;
        return {};
    }
};

std::string placeText(const NamedContainer& c) {
    return shownPath(c.path) + (c.member ? '\t' + shownPath(*c.member) : std::string());
}

}  // namespace

std::vector<NamedContainer> nameContainers(Database& db, const std::vector<DatRom>& roms) {
    const DatNames dat(roms);
    Statement query = db.prepare(
        "SELECT path, member, sha1, md5, crc32, size FROM container WHERE format IS NOT NULL ORDER BY path, member");
    // A row that would break a constraint of the table is passed over instead of ending the run
    // with an error. The inserts go to another table than the one being read, so they do not
    // disturb the query.
    Statement keep = db.prepare("INSERT OR IGNORE INTO tosec (sha1, name) VALUES (?1, ?2)");
    std::vector<NamedContainer> named;
    while (query.step()) {
        // Names are stored under the container's own SHA-1 even when the match came by MD5 or
        // CRC-32.
        const std::string sha1 = query.text(2);
        NamedContainer c{query.text(0), query.maybeText(1),
                         dat.namesOf(sha1, query.text(3), static_cast<std::uint32_t>(query.integer(4)), query.integer(5))};
        for (const std::string& name : c.names) {
            keep.bind(1, sha1).bind(2, name);
            keep.run();
        }
        named.push_back(std::move(c));
    }
    return named;
}

std::string namedText(const std::vector<NamedContainer>& named) {
    std::string out;
    for (const NamedContainer& c : named) {
        // With no names the loop below writes nothing, so this is the container's one line; with
        // two names it gets two lines.
        if (c.names.empty()) out += placeText(c) + "\tnot in the DAT\n";
        for (const std::string& name : c.names) out += placeText(c) + '\t' + shownText(name) + '\n';
    }
    return out;
}

std::string namedJson(const std::vector<NamedContainer>& named) {
    std::string out = "{\"dat\": [";
    for (std::size_t i = 0; i < named.size(); ++i) {
        const NamedContainer& c = named[i];
        out += (i == 0 ? "\n  {\"path\": " : ",\n  {\"path\": ") + jsonPath(c.path);
        if (c.member) out += ", \"member\": " + jsonPath(*c.member);
        out += ", \"names\": [";
        // An unmatched container gives "names": [], with no counterpart to the text form's "not in
        // the DAT".
        for (std::size_t k = 0; k < c.names.size(); ++k) out += (k == 0 ? "" : ", ") + jsonString(shownText(c.names[k]));
        out += "]}";
    }
    return out + (named.empty() ? "]}\n" : "\n]}\n");
}

}  // namespace archive
