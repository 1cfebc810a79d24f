// A block's bits made into bytes, and the truth about them: whole, or
// which bytes are not to be trusted and why.
#include <algorithm>
#include <span>

#include "sound/raw_block.h"

namespace {

constexpr std::size_t kHeaderBlockBytes = 19;  // flag, 17 header bytes, checksum

// The bits of a block in place: where a dropout lost some, the bits after
// it are set back at the block's end, which its header gives, and those
// between are unknown.
struct PlacedBits {
    std::vector<ReadBit> bits;
    std::size_t unknownFrom = 0;
    std::size_t unknownTo = 0;  // past the last unknown bit; no unknown bits when equal
    std::optional<std::size_t> syncLostAtByte;
};

PlacedBits placeBits(const RawBlock& raw, std::optional<std::size_t> expectedBytes) {
    PlacedBits placed;
    const std::vector<ReadBit>& first = raw.runs.front();
    placed.bits = first;
    if (raw.runs.size() == 1) return placed;
    const std::vector<ReadBit>& last = raw.runs.back();
    const std::size_t want = expectedBytes.value_or(0) * 8;
    if (expectedBytes && raw.runs.size() == 2 && first.size() + last.size() <= want) {
        placed.unknownFrom = first.size();
        placed.unknownTo = want - last.size();
        placed.bits.resize(placed.unknownTo, ReadBit{.one = false, .doubtful = true});
        placed.bits.insert(placed.bits.end(), last.begin(), last.end());
        return placed;
    }
    // Where the bits after the dropout belong is not known: from there on
    // nothing is.
    placed.syncLostAtByte = first.size() / 8;
    for (std::size_t i = 1; i < raw.runs.size(); ++i) placed.bits.insert(placed.bits.end(), raw.runs[i].begin(), raw.runs[i].end());
    return placed;
}

// Bytes from the bits, the first bit of each its highest, as the ROM sends
// them; a byte is doubtful when any of its bits is.
void packBytes(const std::vector<ReadBit>& bits, std::vector<u8>& bytes, std::vector<bool>& doubtful) {
    for (std::size_t at = 0; at + 8 <= bits.size(); at += 8) {
        u8 byte = 0;
        bool doubt = false;
        for (std::size_t i = 0; i < 8; ++i) {
            byte = static_cast<u8>((byte << 1) | (bits[at + i].one ? 1 : 0));
            doubt = doubt || bits[at + i].doubtful;
        }
        bytes.push_back(byte);
        doubtful.push_back(doubt);
    }
}

u8 xorOf(std::span<const u8> bytes) {
    u8 sum = 0;
    for (const u8 b : bytes) sum ^= b;
    return sum;
}

std::vector<ByteRange> rangesOf(const std::vector<bool>& doubtful) {
    std::vector<ByteRange> ranges;
    for (std::size_t i = 0; i < doubtful.size(); ++i) {
        if (!doubtful[i]) continue;
        if (!ranges.empty() && ranges.back().last + 1 == i) ranges.back().last = i;
        else ranges.push_back({i, i});
    }
    return ranges;
}

// The length the block must have: its header's word for it, or a header's
// own when the block is one (its flag 0 and its first 19 bytes summing
// right, with more read after them: the next block's start run on).
std::optional<std::size_t> lengthOf(const std::vector<u8>& bytes, std::optional<std::size_t> expectedBytes) {
    if (expectedBytes) return expectedBytes;
    if (bytes.size() > kHeaderBlockBytes && bytes[0] == 0 && xorOf(std::span(bytes).first(kHeaderBlockBytes)) == 0)
        return kHeaderBlockBytes;
    return std::nullopt;
}

void judge(DecodedBlock& block, const std::vector<bool>& doubtful, std::optional<std::size_t> length, bool unknown) {
    const std::size_t n = block.bytes.size();
    const auto bytesText = [](std::size_t a, std::size_t b) { return std::to_string(a) + "-" + std::to_string(b); };
    block.doubtful = rangesOf(doubtful);
    if (length && n < *length) {
        block.recorded.damage = "cut off at byte " + std::to_string(n);
    } else if (!unknown && xorOf(block.bytes) == 0) {
        block.doubtful.clear();
    } else if (!block.doubtful.empty()) {
        block.recorded.damage =
            "pulses out of tolerance at bytes " + bytesText(block.doubtful.front().first, block.doubtful.back().last);
    } else {
        block.recorded.damage = "checksum off";
        if (n > 0) block.doubtful = {{0, n - 1}};
    }
}

}  // namespace

DecodedBlock finishBlock(const RawBlock& raw, std::optional<std::size_t> expectedBytes, std::size_t number) {
    DecodedBlock block;
    block.recorded.number = number;
    block.recorded.atSeconds = raw.startTstates / kTstatesPerSecond;
    block.timings = raw.timings;
    if (!romLike(raw.timings)) block.recorded.timings = timingsText(raw.timings);
    const PlacedBits placed = placeBits(raw, expectedBytes);
    std::vector<bool> doubtful;
    packBytes(placed.bits, block.bytes, doubtful);
    const std::optional<std::size_t> length = lengthOf(block.bytes, expectedBytes);
    if (length && block.bytes.size() > *length) {
        block.bytes.resize(*length);
        doubtful.resize(*length);
    }
    if (placed.syncLostAtByte) {
        const std::size_t k = std::min(*placed.syncLostAtByte, block.bytes.size());
        block.recorded.damage = "sync lost at byte " + std::to_string(k);
        std::fill(doubtful.begin() + static_cast<std::ptrdiff_t>(k), doubtful.end(), true);
        block.doubtful = rangesOf(doubtful);
        return block;
    }
    judge(block, doubtful, length, placed.unknownTo > placed.unknownFrom);
    return block;
}
