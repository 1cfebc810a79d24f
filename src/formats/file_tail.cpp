#include "formats/file_tail.h"

#include <algorithm>

#include "base/grouped.h"

bool FileTail::holdsData() const { return dataLength() > 0; }

std::size_t FileTail::dataLength() const {
    const std::size_t from = std::min(filler, bytes.size());
    const auto last = std::find_if(bytes.rbegin(), bytes.rend() - static_cast<std::ptrdiff_t>(from),
                                   [](u8 b) { return b != 0; });
    return static_cast<std::size_t>(bytes.rend() - static_cast<std::ptrdiff_t>(from) - last);
}

const char* tailPlace(FileFamily family) { return family == FileFamily::Plus3 ? "in its blocks" : "in its sectors"; }

TailedFile withTail(std::vector<u8> fresh, const FileTail& tail) {
    const std::size_t end = tail.at + tail.bytes.size();
    const std::size_t filler = std::min(tail.filler, tail.bytes.size());
    if (fresh.size() > tail.at + filler) {
        // The bytes the program grows over, past the filler, must all be zero.
        const std::size_t over = std::min(fresh.size(), end) - tail.at;
        const auto first = tail.bytes.begin() + static_cast<std::ptrdiff_t>(filler);
        if (std::any_of(first, tail.bytes.begin() + static_cast<std::ptrdiff_t>(over), [](u8 b) { return b != 0; }))
            return {{}, "the program would grow over " + groupedNumber(tail.dataLength()) + " bytes that follow it " +
                            tailPlace(tail.family)};
    }
    if (fresh.size() >= end) return {std::move(fresh), {}};
    if (tail.bytes.size() <= filler && fresh.size() < tail.at) return {std::move(fresh), {}};
    std::vector<u8> out = std::move(fresh);
    const std::size_t from = out.size() < tail.at ? 0 : out.size() - tail.at;
    out.resize(std::max(out.size(), tail.at), 0);
    out.insert(out.end(), tail.bytes.begin() + static_cast<std::ptrdiff_t>(from), tail.bytes.end());
    return {std::move(out), {}};
}
