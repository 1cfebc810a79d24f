#include "sound/takes.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include "formats/tape.h"

namespace {

bool isHeaderLike(const DecodedBlock& b) { return b.bytes.size() == 19 && b.bytes[0] == 0; }

bool sameHeader(const DecodedBlock& a, const DecodedBlock& b) {
    return a.recorded.whole() && b.recorded.whole() && isTapeHeader(a.bytes) && a.bytes == b.bytes;
}

// Two reads of one data block: the same flag, and lengths that differ by
// no more than a dropout or a cut takes.
bool sameData(const DecodedBlock& a, const DecodedBlock& b) {
    if (a.bytes.empty() || b.bytes.empty() || a.bytes[0] != b.bytes[0] || isHeaderLike(a) != isHeaderLike(b)) return false;
    const std::size_t longer = std::max(a.bytes.size(), b.bytes.size());
    return a.recorded.damage.rfind("cut off", 0) == 0 || b.recorded.damage.rfind("cut off", 0) == 0 ||
           a.bytes.size() == b.bytes.size() || longer - std::min(a.bytes.size(), b.bytes.size()) <= 8;
}

// Where each block of `first` stands in `other`, found in order: a whole
// header by its bytes, any other block as the one after the last match.
std::vector<std::optional<std::size_t>> match(const std::vector<DecodedBlock>& first, const std::vector<DecodedBlock>& other) {
    std::vector<std::optional<std::size_t>> found(first.size());
    std::size_t next = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
        if (first[i].recorded.whole() && isTapeHeader(first[i].bytes)) {
            for (std::size_t j = next; j < other.size(); ++j)
                if (sameHeader(first[i], other[j])) {
                    found[i] = j;
                    break;
                }
        } else if (next < other.size() && sameData(first[i], other[next])) {
            found[i] = next;
        }
        if (found[i]) next = *found[i] + 1;
    }
    return found;
}

u8 xorOf(const std::vector<u8>& bytes) {
    u8 sum = 0;
    for (const u8 b : bytes) sum ^= b;
    return sum;
}

bool doubtfulAt(const DecodedBlock& b, std::size_t at) {
    return std::any_of(b.doubtful.begin(), b.doubtful.end(), [at](const ByteRange& r) { return r.first <= at && at <= r.last; });
}

// The block put together from reads none of which is whole: each byte
// from a read that got it well. Nothing when some byte no read got, or
// the checksum does not hold.
std::optional<DecodedBlock> pieced(const std::vector<const DecodedBlock*>& reads) {
    const DecodedBlock& first = *reads.front();
    DecodedBlock made = first;
    for (const DecodedBlock* r : reads)
        if (r->bytes.size() != first.bytes.size() || r->recorded.damage.rfind("pulses out of tolerance", 0) != 0) return std::nullopt;
    for (std::size_t at = 0; at < made.bytes.size(); ++at) {
        const auto good = std::find_if(reads.begin(), reads.end(), [at](const DecodedBlock* r) { return !doubtfulAt(*r, at); });
        if (good == reads.end()) return std::nullopt;
        made.bytes[at] = (*good)->bytes[at];
    }
    if (xorOf(made.bytes) != 0) return std::nullopt;
    made.recorded.damage.clear();
    made.doubtful.clear();
    for (const DecodedBlock* r : reads) made.recorded.piecedFrom.push_back(r->recorded.take);
    return made;
}

// Block `i` of the first take as the takes together give it.
DecodedBlock best(const std::vector<std::vector<DecodedBlock>>& takes, const std::vector<std::vector<std::optional<std::size_t>>>& at,
                  std::size_t i) {
    const DecodedBlock& own = takes[0][i];
    if (own.recorded.whole()) return own;
    std::vector<const DecodedBlock*> reads{&own};
    for (std::size_t t = 1; t < takes.size(); ++t) {
        if (!at[t][i]) continue;
        const DecodedBlock& other = takes[t][*at[t][i]];
        if (other.recorded.whole()) {
            DecodedBlock taken = other;
            taken.recorded.number = own.recorded.number;
            return taken;
        }
        reads.push_back(&other);
    }
    if (std::optional<DecodedBlock> made = pieced(reads)) return *made;
    return own;
}

}  // namespace

std::vector<DecodedBlock> mergeTakes(const std::vector<std::vector<DecodedBlock>>& takes) {
    if (takes.empty()) return {};
    std::vector<std::vector<std::optional<std::size_t>>> at(takes.size());
    std::vector<std::vector<DecodedBlock>> numbered = takes;
    for (std::size_t t = 0; t < numbered.size(); ++t)
        for (DecodedBlock& b : numbered[t]) b.recorded.take = t + 1;
    for (std::size_t t = 1; t < takes.size(); ++t) at[t] = match(takes[0], takes[t]);
    std::vector<DecodedBlock> merged;
    for (std::size_t i = 0; i < takes[0].size(); ++i) merged.push_back(best(numbered, at, i));
    return merged;
}

std::vector<std::vector<DecodedBlock>> takesInOne(const std::vector<DecodedBlock>& blocks) {
    const auto isWholeHeader = [](const DecodedBlock& b) { return b.recorded.whole() && isTapeHeader(b.bytes); };
    const std::size_t first = static_cast<std::size_t>(std::find_if(blocks.begin(), blocks.end(), isWholeHeader) - blocks.begin());
    // Each take starts as many blocks before its first header as the first
    // take does.
    std::vector<std::size_t> starts{0};
    for (std::size_t p = first + 1; p < blocks.size(); ++p)
        if (sameHeader(blocks[first], blocks[p]) && p - first > starts.back()) starts.push_back(p - first);
    std::vector<std::vector<DecodedBlock>> takes;
    for (std::size_t t = 0; t < starts.size(); ++t) {
        const std::size_t end = t + 1 < starts.size() ? starts[t + 1] : blocks.size();
        takes.emplace_back(blocks.begin() + static_cast<std::ptrdiff_t>(starts[t]), blocks.begin() + static_cast<std::ptrdiff_t>(end));
    }
    return takes;
}
