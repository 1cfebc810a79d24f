// The display line list: growth one slot at a time, owned copies, order.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "basic/slist.h"

namespace {

const u8* bytes(const char* s) { return reinterpret_cast<const u8*>(s); }
std::string text(const u8* s) { return reinterpret_cast<const char*>(s); }

TEST(SList, NewListHasOneFreeSlot) {
    SList l;
    EXPECT_EQ(l.size(), 0u);
    EXPECT_EQ(l.slots(), 1u);
}

TEST(SList, GrowsByExactlyOneSlotPerLine) {
    SList l;
    l.add(bytes("first"));
    EXPECT_EQ(l.size(), 1u);
    EXPECT_EQ(l.slots(), 1u);  // the free slot of the empty list is used
    for (unsigned n = 2; n <= 50; ++n) {
        l.add(bytes("more"));
        EXPECT_EQ(l.size(), n);
        EXPECT_EQ(l.slots(), n);
    }
}

TEST(SList, KeepsOrderAndOwnsCopies) {
    SList l;
    char source[] = "\x05   10 \x02PRINT ";
    l.add(bytes(source));
    source[1] = 'X';
    l.add(bytes(""));
    l.add(bytes(source));
    ASSERT_EQ(l.size(), 3u);
    EXPECT_EQ(text(l[0]), "\x05   10 \x02PRINT ");
    EXPECT_EQ(l[1][0], 0);  // an empty line is just its NUL
    EXPECT_EQ(text(l[2]), "\x05X  10 \x02PRINT ");
    EXPECT_NE(l[0], reinterpret_cast<u8*>(source));
}

TEST(SList, RemoveAllLeavesANewList) {
    SList l;
    for (int i = 0; i < 5; ++i) l.add(bytes("line"));
    l.removeAll();
    EXPECT_EQ(l.size(), 0u);
    EXPECT_EQ(l.slots(), 1u);
    l.add(bytes("again"));
    EXPECT_EQ(l.size(), 1u);
    EXPECT_EQ(l.slots(), 1u);
    EXPECT_EQ(text(l[0]), "again");
    SList empty;
    empty.removeAll();
    EXPECT_EQ(empty.size(), 0u);
    EXPECT_EQ(empty.slots(), 1u);
}

#if defined(__SANITIZE_ADDRESS__)
#define KELMOT_NO_ADDRESS_LIMIT 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELMOT_NO_ADDRESS_LIMIT 1
#endif
#endif

// Under a tight address-space limit some copies and some slot-array growths
// fail; whatever was stored stays intact and the slot count stays exact.
// Runs in a child process so that the limit touches nothing else.
TEST(SListDeathTest, StaysConsistentWhenMemoryRunsOut) {
#ifdef KELMOT_NO_ADDRESS_LIMIT
    GTEST_SKIP() << "the address sanitizer needs more address space than the limit leaves";
#else
    const auto body = [] {
        SList l;
        // A slot array large enough to be resized by remapping pages.
        for (int i = 0; i < 40000; ++i) l.add(bytes(""));
        const std::string small("s");
        const std::string big(3000, 'q');
        std::vector<const std::string*> added;  // what each successful add stored
        added.reserve(40000);

        rlimit saved{};
        getrlimit(RLIMIT_AS, &saved);
        const auto limitTo = [&saved](unsigned long extra) {
            setrlimit(RLIMIT_AS, &saved);  // reading the usage needs memory too
            unsigned long pages = 0;
            if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
                if (std::fscanf(statm, "%lu", &pages) != 1) pages = 0;
                std::fclose(statm);
            }
            if (pages == 0) std::_Exit(2);
            rlimit limit = saved;
            limit.rlim_cur = pages * static_cast<unsigned long>(sysconf(_SC_PAGESIZE)) + extra;
            if (setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(3);
        };

        unsigned failures = 0;
        bool exact = true;
        const auto tryAdd = [&](const std::string& s) {
            const unsigned before = l.size();
            l.add(bytes(s.c_str()));
            if (l.size() == before) ++failures;
            else added.push_back(&s);
            if (l.slots() != std::max(1u, l.size())) exact = false;
        };
        // No room at all: small copies still come from free heap space, the
        // slot array cannot grow past its last page.
        limitTo(0);
        for (int i = 0; i < 2000; ++i) tryAdd(small);
        // A little room: large copies soon fail as well.
        limitTo(1ul << 20);
        for (int i = 0; i < 2000; ++i) tryAdd(big);
        setrlimit(RLIMIT_AS, &saved);

        bool intact = l.size() == 40000 + added.size();
        for (unsigned i = 40000; intact && i < l.size(); ++i) intact = text(l[i]) == *added[i - 40000];
        // Memory is available again: the list goes on growing.
        const unsigned before = l.size();
        l.add(bytes("after"));
        const bool grows = l.size() == before + 1 && text(l[before]) == "after";
        std::_Exit(failures > 0 && exact && intact && grows ? 0 : 1);
    };
    EXPECT_EXIT(body(), ::testing::ExitedWithCode(0), "");
#endif
}

}  // namespace
