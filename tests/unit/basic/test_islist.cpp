// The line-number index: sorted insertion, the two look-ups, tail, and
// behaviour when a node cannot be allocated.
#include <gtest/gtest.h>

#include <cstddef>
#include <new>
#include <random>
#include <utility>
#include <vector>

#include "basic/islist.h"

namespace {

// When set, the next nothrow allocation fails (see the operator below).
bool failNextNothrowNew = false;

using Pairs = std::vector<std::pair<unsigned, unsigned>>;

Pairs chain(const ISList& l) {
    Pairs out;
    for (const INode* n = l.first(); n; n = n->next) out.emplace_back(n->basicLine, n->line);
    return out;
}

ISList& fill(ISList& l, const Pairs& adds) {
    for (const auto& [key, value] : adds) l.add(key, value);
    return l;
}

enum class Lookup { AtOrAbove, AtOrBelow };

struct LookupCase {
    const char* name;
    Pairs adds;
    Lookup lookup;
    std::vector<std::pair<unsigned, unsigned>> keyToValue;
};

void PrintTo(const LookupCase& c, std::ostream* os) { *os << c.name; }

class ISListLookup : public ::testing::TestWithParam<LookupCase> {};

TEST_P(ISListLookup, GivesTheExpectedValue) {
    ISList l;
    fill(l, GetParam().adds);
    for (const auto& [key, value] : GetParam().keyToValue) {
        const unsigned got = GetParam().lookup == Lookup::AtOrAbove ? l[key] : l(key);
        EXPECT_EQ(got, value) << "key " << key;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ISListLookup,
    ::testing::Values(
        LookupCase{"EmptyAbove", {}, Lookup::AtOrAbove, {{0, 0}, {10, 0}, {4294967295u, 0}}},
        LookupCase{"EmptyBelow", {}, Lookup::AtOrBelow, {{0, 0}, {10, 0}, {4294967295u, 0}}},
        LookupCase{"LineNumbers",
                   {{10, 0}, {20, 2}, {30, 5}},
                   Lookup::AtOrAbove,
                   {{0, 0}, {5, 0}, {10, 0}, {11, 2}, {20, 2}, {30, 5}, {31, 0}}},
        LookupCase{"DisplayLines",
                   {{0, 10}, {2, 20}, {5, 30}},
                   Lookup::AtOrBelow,
                   {{0, 10}, {1, 10}, {2, 20}, {4, 20}, {5, 30}, {9, 30}}},
        LookupCase{"BelowEveryKey", {{3, 7}, {5, 9}}, Lookup::AtOrBelow, {{1, 7}}},
        LookupCase{"EqualKeysAbove", {{10, 0}, {10, 5}}, Lookup::AtOrAbove, {{10, 5}, {9, 5}, {11, 0}}},
        LookupCase{"EqualKeysBelow", {{10, 0}, {10, 5}}, Lookup::AtOrBelow, {{10, 5}, {9, 5}, {11, 0}}},
        LookupCase{"EqualKeysBehindOthers",
                   {{5, 1}, {10, 2}, {10, 3}, {12, 4}},
                   Lookup::AtOrBelow,
                   {{10, 3}, {11, 2}, {12, 4}}},
        LookupCase{"UnsignedKeys", {{4000000000u, 1}, {5, 2}}, Lookup::AtOrAbove, {{6, 1}, {4000000001u, 0}}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ISList, InsertsInKeyOrderAndKeepsTail) {
    ISList l;
    fill(l, {{30, 3}, {10, 1}, {20, 2}});
    EXPECT_EQ(chain(l), (Pairs{{10, 1}, {20, 2}, {30, 3}}));
    EXPECT_EQ(l.size(), 3u);
    ASSERT_NE(l.tailNode(), nullptr);
    EXPECT_EQ(l.tailNode()->basicLine, 30u);
}

TEST(ISList, RemoveAllEmptiesAndTheNextAddSetsHeadAndTail) {
    ISList l;
    l.removeAll();
    EXPECT_EQ(l.first(), nullptr);
    EXPECT_EQ(l.tailNode(), nullptr);
    fill(l, {{1, 1}, {2, 2}});
    l.removeAll();
    EXPECT_EQ(l.size(), 0u);
    EXPECT_EQ(l.first(), nullptr);
    EXPECT_EQ(l.tailNode(), nullptr);
    EXPECT_EQ(l[1], 0u);
    l.add(7, 70);
    EXPECT_EQ(l.first(), l.tailNode());
    EXPECT_EQ(chain(l), (Pairs{{7, 70}}));
}

// Appends in key order take a shortcut; mixed with inserts further in front
// and runs of equal keys, the chain must be what a plain sorted insertion
// gives: in front of the first node whose key is not below the new one.
TEST(ISList, ChainMatchesPlainSortedInsertion) {
    std::mt19937 random(1234);
    ISList l;
    Pairs model;
    unsigned key = 0;
    for (unsigned i = 0; i < 3000; ++i) {
        switch (random() % 4) {
            case 0: key += random() % 3; break;           // mostly rising, often equal
            case 1: break;                                // equal to the previous key
            case 2: key = random() % (key + 1); break;    // somewhere further in front
            default: key += 1 + random() % 50; break;
        }
        l.add(key, i);
        auto at = model.begin();
        while (at != model.end() && at->first < key) ++at;
        model.insert(at, {key, i});
    }
    EXPECT_EQ(chain(l), model);
    EXPECT_EQ(l.size(), model.size());

    // Both look-ups, answered from the key groups, agree with a walk of the
    // chain as it stands.
    for (unsigned probe = 0; probe <= model.back().first + 2; ++probe) {
        unsigned above = 0;
        for (const auto& [k, v] : model)
            if (k >= probe) {
                above = v;
                break;
            }
        unsigned below = model.front().second;
        for (const auto& [k, v] : model) {
            if (k == probe) {
                below = v;
                break;
            }
            if (k > probe) break;
            below = v;
        }
        EXPECT_EQ(l[probe], above) << "key " << probe;
        EXPECT_EQ(l(probe), below) << "key " << probe;
    }
}

TEST(ISList, FailedAllocationLeavesListUnchanged) {
    ISList l;
    failNextNothrowNew = true;
    l.add(5, 5);
    EXPECT_EQ(l.size(), 0u);
    EXPECT_EQ(l.first(), nullptr);
    EXPECT_EQ(l.tailNode(), nullptr);

    fill(l, {{10, 1}, {20, 2}});
    for (const unsigned key : {30u, 20u, 15u, 1u}) {
        failNextNothrowNew = true;
        l.add(key, 99);
        EXPECT_EQ(chain(l), (Pairs{{10, 1}, {20, 2}})) << "key " << key;
        EXPECT_EQ(l.size(), 2u);
    }
    failNextNothrowNew = false;
    fill(l, {{20, 3}, {25, 4}});
    EXPECT_EQ(chain(l), (Pairs{{10, 1}, {20, 3}, {20, 2}, {25, 4}}));
}

}  // namespace

// The index allocates its nodes with nothrow new; this replacement lets the
// test above make one such allocation fail and otherwise behaves as the
// library's own.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    if (failNextNothrowNew) {
        failNextNothrowNew = false;
        return nullptr;
    }
    try {
        return ::operator new(size);
    } catch (...) {
        return nullptr;
    }
}
