// The programs whose lines one file of a run has hashed already. A
// program's line hashes follow from its bytes and dialect, and the index
// keeps them once for all its copies, so a run decodes and hashes each
// program once however many copies of it there are: in a collection most
// programs have several.
#pragma once

#include <cstddef>
#include <mutex>
#include <unordered_set>

#include "basic/dialect.h"
#include "index/digests.h"

namespace archive {

class ProgramsSeen {
public:
    // True the first time a program is asked for, when its asker is to
    // hash its lines; false after, for every other copy. Forgetting is
    // safe (a program is then hashed again), so past `capacity` programs
    // the set starts again, and memory stays flat however many there are.
    // Safe to call from several threads.
    bool first(const Sha1Sum& sha1, const Dialect* dialect);

    explicit ProgramsSeen(std::size_t capacity = 1 << 18) : capacity_(capacity) {}

private:
    struct Key {
        Sha1Sum sha1;
        const Dialect* dialect;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };

    std::size_t capacity_;
    std::mutex mutex_;
    std::unordered_set<Key, KeyHash> seen_;
};

}  // namespace archive
