// The LZHUF packer that matches the viewer's unpacker (src/formats/lzhuf):
// greedy longest matches within the window, symbols coded with the same
// adaptive model. Fixtures are small, so the match search is plain.
#pragma once

#include <vector>

#include "formats/lzhuf.h"

namespace lzhuf {

class BitWriter {
public:
    void bit(unsigned b) {
        if (count_ % 8 == 0) bytes_.push_back(0);
        if (b) bytes_.back() |= static_cast<u8>(0x80 >> (count_ % 8));
        ++count_;
    }
    void bits(unsigned value, unsigned count) {
        while (count-- > 0) bit(value >> count & 1);
    }
    const std::vector<u8>& bytes() const { return bytes_; }

private:
    std::vector<u8> bytes_;
    std::size_t count_ = 0;
};

// The path from the root to the symbol's leaf: a node's bit tells whether
// it is the second of its parent's two children.
inline void putSymbol(Model& model, BitWriter& out, unsigned symbol) {
    std::vector<unsigned> path;
    for (unsigned node = model.parent(symbol + kTableSize); node != kRoot; node = model.parent(node)) path.push_back(node & 1);
    for (auto b = path.rbegin(); b != path.rend(); ++b) out.bit(*b);
    model.update(symbol);
}

inline void putPosition(BitWriter& out, unsigned position) {
    const PositionCode code = positionCode(position >> 6);
    out.bits(code.code >> (8 - code.bits), code.bits);
    out.bits(position & 0x3F, 6);
}

inline std::vector<u8> pack(const std::vector<u8>& data) {
    std::vector<u8> window(kWindow, 0);
    std::fill_n(window.begin(), kWindow - kLongest, u8{' '});
    unsigned r = kWindow - kLongest;
    Model model;
    BitWriter out;
    for (std::size_t at = 0; at < data.size();) {
        const std::size_t most = std::min<std::size_t>(kLongest, data.size() - at);
        std::size_t best = 0, bestDistance = 0;
        for (std::size_t distance = 1; distance < kWindow - kLongest && best < most; ++distance) {
            std::size_t length = 0;
            // A match may run into the bytes it writes, as the unpacker copies.
            while (length < most && data[at + length] == (length < distance ? window[(r + kWindow - distance + length) % kWindow]
                                                                              : data[at + length - distance]))
                ++length;
            if (length > best) {
                best = length;
                bestDistance = distance;
            }
        }
        const std::size_t taken = best > kThreshold ? best : 1;
        if (taken == 1) {
            putSymbol(model, out, data[at]);
        } else {
            putSymbol(model, out, static_cast<unsigned>(taken + 255 - kThreshold));
            putPosition(out, static_cast<unsigned>(bestDistance - 1));
        }
        for (std::size_t k = 0; k < taken; ++k) {
            window[r] = data[at + k];
            r = (r + 1) % kWindow;
        }
        at += taken;
    }
    // Unpackers that fetch two bytes ahead of the bits they use (libdsk's)
    // stop that early: Teledisk's own files give them the bytes.
    std::vector<u8> packed = out.bytes();
    packed.insert(packed.end(), 2, 0);
    return packed;
}

}  // namespace lzhuf
