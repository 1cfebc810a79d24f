// The questions an index answers, each read from the database alone:
// programs found in more than one place (copies), containers with the same
// bytes (identical), programs that are versions of one another. Each
// answer is groups of places, written as text for people and scripts (a
// line a member, groups apart by one blank line) or as JSON.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "index/sqlite.h"

namespace archive {

// Where a program or a container stands.
struct Place {
    std::string path;
    // The container's name in its archive, when it is a member of one.
    std::optional<std::string> member;
    // For a program: #N of --list, and its name.
    int number = 0;
    std::string name;
};

struct GroupMember {
    Place place;
    // For versions: the share of its lines found in the group's first
    // member, in percent.
    std::optional<int> share;
};

using Group = std::vector<GroupMember>;

enum class Question { Copies, Identical, Versions };

std::vector<Group> askIndex(Database& db, Question question);

// "PATH\t#N\tNAME" (copies), with "\tSHARE%" (versions), "PATH" or
// "PATH\tMEMBER" (identical); paths and names shown safely.
std::string answerText(const std::vector<Group>& groups, Question question);
// {"copies": [[{"path": ..., "entry": N, "name": ...}, ...], ...]} and so on.
std::string answerJson(const std::vector<Group>& groups, Question question);

}  // namespace archive
