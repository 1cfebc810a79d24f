#include "index/programs_seen.h"

#include <cstring>
#include <functional>

namespace archive {

std::size_t ProgramsSeen::KeyHash::operator()(const Key& k) const {
    // The sum's first bytes are as good a hash as any.
    std::size_t h = 0;
    std::memcpy(&h, k.sha1.data(), sizeof h);
    return h ^ std::hash<const Dialect*>()(k.dialect);
}

bool ProgramsSeen::first(const Sha1Sum& sha1, const Dialect* dialect) {
    const std::lock_guard lock(mutex_);
    if (seen_.size() >= capacity_) seen_.clear();
    return seen_.insert(Key{sha1, dialect}).second;
}

}  // namespace archive
