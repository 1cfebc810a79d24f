// LZSS with adaptive Huffman coding (the LZHUF scheme of Okumura and
// Yoshizaki), the "advanced compression" of Teledisk images: a 4 KB window
// first filled with blanks, matches of 3 to 60 bytes, and the match
// positions coded with a fixed table for their upper six bits.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <vector>

#include "types.h"

namespace lzhuf {

inline constexpr unsigned kWindow = 4096;
inline constexpr unsigned kLongest = 60;  // longest match
inline constexpr unsigned kThreshold = 2;  // matches are longer than this
inline constexpr unsigned kSymbols = 256 - kThreshold + kLongest;  // bytes and match lengths
inline constexpr unsigned kTableSize = kSymbols * 2 - 1;
inline constexpr unsigned kRoot = kTableSize - 1;

// The adaptive Huffman tree both ends keep in step: after each symbol its
// frequency goes up and the tree is reordered; when the root's count
// reaches its limit every count is halved and the tree rebuilt.
class Model {
public:
    Model();
    // Counts `symbol` (below kSymbols) and reorders the tree.
    void update(unsigned symbol);
    // The node's children start at son(node); a node at or above
    // kTableSize is the leaf of symbol node - kTableSize.
    unsigned son(unsigned node) const { return son_[node]; }
    unsigned parent(unsigned node) const { return parent_[node]; }

private:
    void rebuild();
    std::array<unsigned, kTableSize + 1> freq_{};
    std::array<unsigned, kTableSize + kSymbols> parent_{};
    std::array<unsigned, kTableSize> son_{};
};

// The bit length and the code of a match position's upper six bits.
struct PositionCode {
    unsigned bits, code;  // code: `bits` bits, left-aligned in 8
};
PositionCode positionCode(unsigned upper);

// The bytes `packed` expands to, at most `limit` of them. Decoding stops
// where the input ends (a symbol cut off there is dropped: the last byte's
// spare bits are padding).
std::vector<u8> expand(std::span<const u8> packed, std::size_t limit);

}  // namespace lzhuf
