/*
 * Finds programs that share enough of their lines and gathers them into groups. Finder counts each
 * program's lines by hash, maps each hash to the programs holding it, then probes from each
 * program for others at least as large and records matches as neighbours in both directions.
 * versionGroups() walks the programs from largest to smallest and lets each ungrouped one claim
 * its ungrouped neighbours, so a program ends up in at most one group, and one left without
 * partners in none.
 */
#include "index/version_groups.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>
#include <utility>

namespace archive {

namespace {

// A program's distinct line hashes, sorted, each with how often it stands.
using Tokens = std::vector<std::pair<std::uint64_t, std::uint32_t>>;

Tokens tokensOf(const std::vector<std::uint64_t>& lines) {
    std::vector<std::uint64_t> sorted = lines;
    std::sort(sorted.begin(), sorted.end());
    Tokens tokens;
    for (const std::uint64_t h : sorted) {
        if (!tokens.empty() && tokens.back().first == h) ++tokens.back().second;
        else tokens.emplace_back(h, 1);
    }
    return tokens;
}

// How many of `a`'s lines stand in `b`.
std::size_t sharedLines(const Tokens& a, const Tokens& b) {
    std::size_t shared = 0;
    auto j = b.begin();
    for (const auto& [hash, count] : a) {
        j = std::lower_bound(j, b.end(), hash, [](const auto& t, std::uint64_t h) { return t.first < h; });
        if (j == b.end()) break;
        // The count is `a`'s, so the direction matters: a line standing three times in `a` and
        // once in `b` adds 3, the other way round 1.
        if (j->first == hash) shared += count;
    }
    return shared;
}

// Multiplying instead of dividing avoids rounding: at 70 percent, 7 of 10 passes (700 >= 700) and
// 6 of 9 fails (600 < 630).
bool enoughShared(std::size_t shared, std::size_t lines) { return shared * 100 >= lines * kVersionPercent; }

class Finder {
public:
    explicit Finder(std::span<const VersionInput> programs) : programs_(programs) {
        for (const VersionInput& p : programs) tokens_.push_back(tokensOf(p.lines));
        for (std::size_t i = 0; i < tokens_.size(); ++i)
            for (const auto& token : tokens_[i]) holders_[token.first].push_back(i);
        // Each list by size, so a probe skips the smaller programs at once.
        for (auto& [hash, list] : holders_)
            std::stable_sort(list.begin(), list.end(), [this](std::size_t a, std::size_t b) { return size(a) < size(b); });
        neighbours_.resize(programs.size());
        // No index equals programs.size(), so nothing starts as seen; each probe marks with its
        // own index, and the list needs no clearing.
        std::vector<std::size_t> seen(programs.size(), programs.size());
        for (std::size_t i = 0; i < programs.size(); ++i) probe(i, seen);
    }

    const std::vector<std::vector<std::size_t>>& neighbours() const { return neighbours_; }
    std::size_t size(std::size_t p) const { return programs_[p].lines.size(); }
    std::size_t shared(std::size_t a, std::size_t b) const { return sharedLines(tokens_[a], tokens_[b]); }

private:
    // The programs at least as large as `a` that hold 70% of its lines.
    void probe(std::size_t a, std::vector<std::size_t>& seen) {
        const std::size_t lines = size(a);
        if (lines == 0) return;
        // Rarest lines first, so that the lists gone through are the shortest.
        Tokens rare = tokens_[a];
        std::sort(rare.begin(), rare.end(), [this](const auto& x, const auto& y) {
            const std::size_t hx = holders_.at(x.first).size(), hy = holders_.at(y.first).size();
            return hx != hy ? hx < hy : x.first < y.first;
        });
        std::size_t rest = lines;
        for (const auto& [hash, count] : rare) {
            // A program holding none of the lines looked up so far can share at most `rest`. With
            // 10 different lines at 70 percent, the four rarest are looked up (rest 10, 9, 8, 7)
            // and 6 ends the loop: whatever holds 7 of the 10 holds at least one of those four.
            if (!enoughShared(rest, lines)) break;
            rest -= count;
            const std::vector<std::size_t>& list = holders_.at(hash);
            auto from = std::lower_bound(list.begin(), list.end(), lines,
                                         [this](std::size_t p, std::size_t n) { return size(p) < n; });
            for (auto it = from; it != list.end(); ++it) consider(a, *it, seen);
        }
    }

    void consider(std::size_t a, std::size_t b, std::vector<std::size_t>& seen) {
        if (b == a || seen[b] == a || programs_[a].bytes == programs_[b].bytes) return;
        seen[b] = a;
        if (!enoughShared(shared(a, b), size(a))) return;
        // Equal sizes probe each other: one edge is enough.
        if (std::find(neighbours_[a].begin(), neighbours_[a].end(), b) != neighbours_[a].end()) return;
        neighbours_[a].push_back(b);
        neighbours_[b].push_back(a);
    }

    std::span<const VersionInput> programs_;
    std::vector<Tokens> tokens_;
    std::unordered_map<std::uint64_t, std::vector<std::size_t>> holders_;
    std::vector<std::vector<std::size_t>> neighbours_;
};

}  // namespace

std::vector<std::vector<VersionMember>> versionGroups(std::span<const VersionInput> programs) {
    const Finder finder(programs);
    std::vector<std::size_t> order(programs.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return finder.size(a) > finder.size(b); });
    std::vector<bool> grouped(programs.size(), false);
    std::vector<std::vector<VersionMember>> groups;
    for (const std::size_t first : order) {
        if (grouped[first]) continue;
        std::vector<std::size_t> members;
        // Going from large to small, a neighbour still ungrouped here is no larger than `first`; a
        // larger one would have claimed `first` before.
        for (const std::size_t other : finder.neighbours()[first])
            if (!grouped[other]) members.push_back(other);
        if (members.empty()) continue;
        std::sort(members.begin(), members.end());
        grouped[first] = true;
        std::vector<VersionMember> group{{first, 100}};
        for (const std::size_t m : members) {
            grouped[m] = true;
            // Rounded down: 8 of 9 lines give 88. The size is not zero, since an empty program
            // gets no neighbours.
            group.push_back({m, static_cast<int>(finder.shared(m, first) * 100 / finder.size(m))});
        }
        groups.push_back(std::move(group));
    }
    // No program is in two groups, so the first members all differ and the order is fixed.
    std::sort(groups.begin(), groups.end(), [](const auto& x, const auto& y) { return x[0].program < y[0].program; });
    return groups;
}

}  // namespace archive
