// Which programs are versions of one another: at least 70% of the smaller
// one's lines (by their hashes, each line as often as it stands) are found
// in the other, and their bytes differ. A renumbered copy is a version
// with every line shared.
//
// Versions are gathered into groups around the program with the most
// lines: each group is such a program and every program not yet in a group
// that is a version of it, so a small program that shares its few lines
// with many does not chain them all into one group. Candidates come from
// the rarest lines of each program (a prefix filter): a program can share
// 70% of its lines with another only if the other holds one of its rarest
// 30% and one more, so common lines (a loader's CLEAR and LOAD "") never
// make every program a candidate of every other.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace archive {

struct VersionInput {
    // Programs with the same bytes (listed in two BASICs) share this and
    // are never versions of each other.
    std::size_t bytes = 0;
    std::vector<std::uint64_t> lines;
};

struct VersionMember {
    std::size_t program = 0;  // an index of the input
    // The share of its lines found in the group's first member, in whole
    // percent, rounded down.
    int share = 100;
};

// The share (0 to 1) needed of the smaller program's lines.
inline constexpr int kVersionPercent = 70;

// The groups of at least two, in the order of their first members; the
// programs are given in the order their first places have, which breaks
// ties (the same number of lines) and orders each group's members after
// its first.
std::vector<std::vector<VersionMember>> versionGroups(std::span<const VersionInput> programs);

}  // namespace archive
