#include "formats/lzhuf.h"

#include <algorithm>

namespace lzhuf {

namespace {

constexpr unsigned kMaxFreq = 0x8000;
// How many of the 64 values of a position's upper six bits have codes of
// 3, 4, ..., 8 bits.
constexpr unsigned kCodesOfLength[] = {1, 3, 8, 12, 24, 16};

// The stream's bits, most significant first; reading past the end gives
// zeros and marks the reader as run out.
class BitReader {
public:
    explicit BitReader(std::span<const u8> bytes) : bytes_(bytes) {}
    unsigned bit() {
        if (at_ >= bytes_.size() * 8) {
            over_ = true;
            return 0;
        }
        const unsigned b = bytes_[at_ / 8] >> (7 - at_ % 8) & 1;
        ++at_;
        return b;
    }
    unsigned bits(unsigned count) {
        unsigned value = 0;
        while (count-- > 0) value = value << 1 | bit();
        return value;
    }
    bool over() const { return over_; }
    bool atEnd() const { return at_ >= bytes_.size() * 8; }

private:
    std::span<const u8> bytes_;
    std::size_t at_ = 0;
    bool over_ = false;
};

unsigned decodeSymbol(Model& model, BitReader& in) {
    unsigned node = model.son(kRoot);
    while (node < kTableSize) node = model.son(node + in.bit());
    const unsigned symbol = node - kTableSize;
    model.update(symbol);
    return symbol;
}

// A match's distance back, less one: an 8-bit head whose code tells the
// upper six bits and how many more bits follow.
unsigned decodePosition(BitReader& in) {
    unsigned head = in.bits(8);
    unsigned upper = 0, bits = 0;
    for (unsigned v = 0; v < 64; ++v) {
        const PositionCode c = positionCode(v);
        if (head >> (8 - c.bits) == c.code >> (8 - c.bits)) {
            upper = v;
            bits = c.bits;
            break;
        }
    }
    // The head holds `bits` of code and 8 - bits of the lower six; the
    // rest follow.
    head = head << (bits - 2) | in.bits(bits - 2);
    return upper << 6 | (head & 0x3F);
}

}  // namespace

Model::Model() {
    for (unsigned i = 0; i < kSymbols; ++i) {
        freq_[i] = 1;
        son_[i] = i + kTableSize;
        parent_[i + kTableSize] = i;
    }
    for (unsigned i = 0, j = kSymbols; j <= kRoot; i += 2, ++j) {
        freq_[j] = freq_[i] + freq_[i + 1];
        son_[j] = i;
        parent_[i] = parent_[i + 1] = j;
    }
    freq_[kTableSize] = 0xFFFF;  // a sentinel above every count
    parent_[kRoot] = 0;
}

void Model::rebuild() {
    unsigned j = 0;
    for (unsigned i = 0; i < kTableSize; ++i) {
        if (son_[i] < kTableSize) continue;
        freq_[j] = (freq_[i] + 1) / 2;
        son_[j] = son_[i];
        ++j;
    }
    for (unsigned i = 0, node = kSymbols; node < kTableSize; i += 2, ++node) {
        const unsigned f = freq_[i] + freq_[i + 1];
        unsigned k = node;
        while (k > 0 && f < freq_[k - 1]) --k;
        std::copy_backward(freq_.begin() + k, freq_.begin() + node, freq_.begin() + node + 1);
        std::copy_backward(son_.begin() + k, son_.begin() + node, son_.begin() + node + 1);
        freq_[k] = f;
        son_[k] = i;
    }
    for (unsigned i = 0; i < kTableSize; ++i) {
        const unsigned k = son_[i];
        parent_[k] = i;
        if (k < kTableSize) parent_[k + 1] = i;
    }
}

void Model::update(unsigned symbol) {
    if (freq_[kRoot] == kMaxFreq) rebuild();
    unsigned c = parent_[symbol + kTableSize];
    do {
        const unsigned k = ++freq_[c];
        // Keep the counts in order: swap the node with the last one of a
        // smaller count.
        unsigned l = c + 1;
        if (k > freq_[l]) {
            while (k > freq_[++l]) {
            }
            --l;
            freq_[c] = freq_[l];
            freq_[l] = k;
            const unsigned i = son_[c];
            parent_[i] = l;
            if (i < kTableSize) parent_[i + 1] = l;
            const unsigned j = son_[l];
            son_[l] = i;
            parent_[j] = c;
            if (j < kTableSize) parent_[j + 1] = c;
            son_[c] = j;
            c = l;
        }
        c = parent_[c];
    } while (c != 0);
}

PositionCode positionCode(unsigned upper) {
    unsigned code = 0, first = 0;
    for (unsigned length = 0; length < std::size(kCodesOfLength); ++length) {
        const unsigned bits = length + 3;
        if (upper < first + kCodesOfLength[length]) return {bits, (code + (upper - first)) << (8 - bits)};
        code = (code + kCodesOfLength[length]) << 1;
        first += kCodesOfLength[length];
    }
    return {8, 0xFF};
}

std::vector<u8> expand(std::span<const u8> packed, std::size_t limit) {
    std::vector<u8> out;
    std::array<u8, kWindow> window{};
    std::fill_n(window.begin(), kWindow - kLongest, u8{' '});
    unsigned r = kWindow - kLongest;
    BitReader in(packed);
    Model model;
    auto put = [&](u8 b) {
        out.push_back(b);
        window[r] = b;
        r = (r + 1) % kWindow;
    };
    while (!in.atEnd() && out.size() < limit) {
        const unsigned symbol = decodeSymbol(model, in);
        if (in.over()) break;
        if (symbol < 256) {
            put(static_cast<u8>(symbol));
            continue;
        }
        const unsigned from = (r + kWindow - decodePosition(in) - 1) % kWindow;
        if (in.over()) break;
        const unsigned length = symbol - 255 + kThreshold;
        for (unsigned k = 0; k < length && out.size() < limit; ++k) put(window[(from + k) % kWindow]);
    }
    return out;
}

}  // namespace lzhuf
