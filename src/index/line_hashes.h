// How the index keeps a program's line hashes: one blob, eight bytes a
// line (most significant first), in the program's order.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "types.h"

namespace archive {

inline std::vector<u8> encodeLineHashes(std::span<const std::uint64_t> hashes) {
    std::vector<u8> bytes;
    bytes.reserve(hashes.size() * 8);
    for (const std::uint64_t h : hashes)
        for (int shift = 56; shift >= 0; shift -= 8) bytes.push_back(static_cast<u8>(h >> shift));
    return bytes;
}

inline std::vector<std::uint64_t> decodeLineHashes(std::span<const u8> bytes) {
    std::vector<std::uint64_t> hashes(bytes.size() / 8);
    for (std::size_t i = 0; i < hashes.size(); ++i)
        for (std::size_t k = 0; k < 8; ++k) hashes[i] = hashes[i] << 8 | bytes[i * 8 + k];
    return hashes;
}

}  // namespace archive
