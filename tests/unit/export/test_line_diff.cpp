// The unified diff of two listings, written out by hand as GNU diff -u
// writes the same two files: its range forms ("-1" for one line, "-0,0"
// for an empty side), the lines that go before the lines that come, three
// lines of context, and changes six kept lines apart in one hunk but seven
// apart in two. (cli/test_diff.sh checks the same against diff -u itself.)
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "export/line_diff.h"

namespace {

// Lines numbered `from` to `to`, each reading its number; those in
// `changed` read "N new", those in `without` are left out.
std::vector<NumberedLine> side(int from, int to, const std::set<int>& changed = {}, const std::set<int>& without = {}) {
    std::vector<NumberedLine> lines;
    for (int n = from; n <= to; ++n)
        if (!without.count(n)) lines.push_back({static_cast<u16>(n), std::to_string(n) + (changed.count(n) ? " new" : "")});
    return lines;
}

struct DiffCase {
    const char* name;
    std::vector<NumberedLine> a, b;
    const char* hunks;  // what follows the two name lines
    friend void PrintTo(const DiffCase& c, std::ostream* os) { *os << c.name; }
};

class UnifiedLineDiff : public ::testing::TestWithParam<DiffCase> {};

TEST_P(UnifiedLineDiff, IsWhatDiffUWrites) {
    const DiffCase& c = GetParam();
    EXPECT_EQ(unifiedLineDiff(c.a, c.b, "a", "b"), std::string("--- a\n+++ b\n") + c.hunks);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnifiedLineDiff,
    ::testing::Values(
        DiffCase{"EmptyBefore", {}, side(1, 2), "@@ -0,0 +1,2 @@\n+1\n+2\n"},
        DiffCase{"EmptyAfter", side(1, 1), {}, "@@ -1 +0,0 @@\n-1\n"},
        DiffCase{"OneLine", side(1, 1), side(1, 1, {1}), "@@ -1 +1 @@\n-1\n+1 new\n"},
        DiffCase{"OneLineAdded", side(1, 1), side(1, 2), "@@ -1 +1,2 @@\n 1\n+2\n"},
        // Removals of a run of changes before its additions.
        DiffCase{"AdjacentChanges", side(1, 5), side(1, 5, {2, 3}),
                 "@@ -1,5 +1,5 @@\n 1\n-2\n-3\n+2 new\n+3 new\n 4\n 5\n"},
        DiffCase{"ChangedRemovedAndAdded", side(1, 4, {}, {3}), side(1, 4, {2}),
                 "@@ -1,3 +1,4 @@\n 1\n-2\n+2 new\n+3\n 4\n"},
        DiffCase{"SixApartIsOneHunk", side(1, 16), side(1, 16, {2, 9}),
                 "@@ -1,12 +1,12 @@\n 1\n-2\n+2 new\n 3\n 4\n 5\n 6\n 7\n 8\n-9\n+9 new\n 10\n 11\n 12\n"},
        DiffCase{"SevenApartIsTwo", side(1, 16), side(1, 16, {2, 10}),
                 "@@ -1,5 +1,5 @@\n 1\n-2\n+2 new\n 3\n 4\n 5\n"
                 "@@ -7,7 +7,7 @@\n 7\n 8\n 9\n-10\n+10 new\n 11\n 12\n 13\n"},
        DiffCase{"AtTheEnd", side(1, 10), side(1, 10, {10}), "@@ -7,4 +7,4 @@\n 7\n 8\n 9\n-10\n+10 new\n"},
        DiffCase{"ABlockOfLines", side(1, 12), side(1, 12, {4, 5, 6, 7}),
                 "@@ -1,10 +1,10 @@\n 1\n 2\n 3\n-4\n-5\n-6\n-7\n+4 new\n+5 new\n+6 new\n+7 new\n 8\n 9\n 10\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(UnifiedLineDiffSame, IsEmpty) { EXPECT_EQ(unifiedLineDiff(side(1, 9), side(1, 9), "a", "b"), ""); }

}  // namespace
