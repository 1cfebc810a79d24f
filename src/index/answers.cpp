/*
 * Runs one of three fixed queries on the index, folds its rows into groups of places and writes
 * the groups as tab-separated lines or as JSON. The queries give the same six columns in the same
 * order, so one reader serves them all; a change to the columns of one must be made in the others
 * and in that reader. The writers need the question the groups were asked with, because it decides
 * which fields are written.
 */
#include "index/answers.h"

#include <map>

#include "base/shown.h"
#include "index/json_text.h"

namespace archive {

namespace {

// The rows of `query` (key, path, member, number, name, share) in groups
// by key, the groups in the order their first rows come.
std::vector<Group> grouped(Statement query) {
    // Groups are found by index, not by pointer, since the vector may move its elements as it
    // grows.
    std::vector<Group> groups;
    std::map<std::string, std::size_t> byKey;
    while (query.step()) {
        // A key seen before keeps its old index, and the size passed in counts only for a new one:
        // keys A, B, A go to groups 0, 1, 0.
        const auto [at, fresh] = byKey.emplace(query.text(0), groups.size());
        if (fresh) groups.emplace_back();
        GroupMember m{Place{query.text(1), query.maybeText(2), static_cast<int>(query.integer(3)), query.text(4)},
                      std::nullopt};
        // A NULL share stays empty rather than 0, so that the writers leave the field out.
        if (!query.isNull(5)) m.share = static_cast<int>(query.integer(5));
        groups[at->second].push_back(std::move(m));
    }
    return groups;
}

// The dialect test stands in both the inner and the outer query: an entry without a dialect
// neither counts as a second copy nor is listed.
constexpr const char* kCopies =
    "SELECT e.sha1, c.path, c.member, e.number, e.name, NULL FROM entry e JOIN container c ON c.id = e.container "
    "WHERE e.dialect IS NOT NULL AND e.sha1 IN "
    "(SELECT sha1 FROM entry WHERE dialect IS NOT NULL GROUP BY sha1 HAVING count(*) > 1) "
    "ORDER BY c.path, c.member, e.number";
// Containers with no bytes (a member that could not be expanded) are
// alike in nothing.
constexpr const char* kIdentical =
    "SELECT sha1, path, member, 0, '', NULL FROM container WHERE format IS NOT NULL AND size > 0 AND sha1 IN "
    "(SELECT sha1 FROM container WHERE format IS NOT NULL AND size > 0 GROUP BY sha1 HAVING count(*) > 1) "
    "ORDER BY path, member";
constexpr const char* kVersions =
    "SELECT v.grp, c.path, c.member, v.number, e.name, v.share FROM version v "
    "JOIN container c ON c.id = v.container JOIN entry e ON e.container = v.container AND e.number = v.number "
    "ORDER BY v.grp, v.rank";

const char* nameOf(Question question) {
    switch (question) {
        case Question::Copies: return "copies";
        case Question::Identical: return "identical";
        case Question::Versions: return "versions";
    }
    return "";
}

std::string memberJson(const GroupMember& m, Question question) {
    std::string out = "{\"path\": " + jsonPath(m.place.path);
    if (m.place.member) out += ", \"member\": " + jsonPath(*m.place.member);
    // For identical containers the query fills number and name with 0 and an empty text, which say
    // nothing and are left out.
    if (question != Question::Identical)
        out += ", \"entry\": " + std::to_string(m.place.number) + ", \"name\": " + jsonPath(m.place.name);
    if (m.share) out += ", \"share\": " + std::to_string(*m.share);
    return out + "}";
}

}  // namespace

std::vector<Group> askIndex(Database& db, Question question) {
    const char* sql = question == Question::Copies ? kCopies : question == Question::Identical ? kIdentical : kVersions;
    return grouped(db.prepare(sql));
}

std::string answerText(const std::vector<Group>& groups, Question question) {
    std::string out;
    for (const Group& group : groups) {
        // The blank line goes in front of each group but the first, so the text does not end with
        // one.
        if (!out.empty()) out += '\n';
        for (const GroupMember& m : group) {
            out += shownPath(m.place.path);
            if (question == Question::Identical) {
                if (m.place.member) out += '\t' + shownPath(*m.place.member);
            } else {
                out += "\t#" + std::to_string(m.place.number) + '\t' + shownPath(m.place.name);
            }
            if (m.share) out += '\t' + std::to_string(*m.share) + '%';
            out += '\n';
        }
    }
    return out;
}

std::string answerJson(const std::vector<Group>& groups, Question question) {
    std::string out = std::string("{\"") + nameOf(question) + "\": [";
    for (std::size_t g = 0; g < groups.size(); ++g) {
        out += g == 0 ? "\n  [" : ",\n  [";
        for (std::size_t i = 0; i < groups[g].size(); ++i) out += (i == 0 ? "" : ", ") + memberJson(groups[g][i], question);
        out += "]";
    }
    // No groups give {"copies": []} on one line; otherwise the closing bracket has its own line.
    return out + (groups.empty() ? "]}\n" : "\n]}\n");
}

}  // namespace archive
