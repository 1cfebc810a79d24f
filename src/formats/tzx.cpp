#include "formats/tzx.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "formats/little_endian.h"
#include "formats/tape.h"
#include "sound/tape_signal.h"
#include "sound/tzx_signal.h"

namespace {

constexpr std::size_t kTzxHeader = 10;
constexpr u32 kTstatesPerMs = 3500;

// How a TZX block's size is found: `fixed` bytes after the ID, then a
// length field of `fieldBytes` bytes at `fieldAt` (after the ID) counting
// units of `unit` bytes. `read`: a block kelmot reads (or passes over as
// saying nothing); the others are counted as unknown.
struct TzxRule {
    u8 id;
    bool read;
    std::size_t fixed, fieldAt, fieldBytes, unit;
};

constexpr TzxRule kTzxRules[] = {
    {0x10, true, 4, 2, 2, 1},      {0x11, true, 0x12, 0x0F, 3, 1}, {0x12, true, 4, 0, 0, 0},
    {0x13, true, 1, 0, 1, 2},      {0x14, true, 0x0A, 7, 3, 1},    {0x15, true, 8, 5, 3, 1},
    {0x16, false, 4, 0, 4, 1},     {0x17, false, 4, 0, 4, 1},      {0x18, true, 4, 0, 4, 1},
    {0x19, true, 4, 0, 4, 1},      {0x20, true, 2, 0, 0, 0},       {0x21, true, 1, 0, 1, 1},
    {0x22, true, 0, 0, 0, 0},      {0x23, true, 2, 0, 0, 0},       {0x24, true, 2, 0, 0, 0},
    {0x25, true, 0, 0, 0, 0},      {0x26, false, 2, 0, 2, 2},      {0x27, false, 0, 0, 0, 0},
    {0x28, true, 2, 0, 2, 1},      {0x2A, true, 4, 0, 4, 1},       {0x2B, true, 4, 0, 4, 1},
    {0x30, true, 1, 0, 1, 1},      {0x31, true, 2, 1, 1, 1},       {0x32, true, 2, 0, 2, 1},
    {0x33, true, 1, 0, 1, 3},      {0x34, false, 8, 0, 0, 0},      {0x35, true, 0x14, 0x10, 4, 1},
    {0x40, false, 4, 1, 3, 1},     {0x5A, true, 9, 0, 0, 0},
};

// Any other ID follows the format's rule for new blocks: a 32-bit length.
constexpr TzxRule kUnknownTzxBlock = {0, false, 4, 0, 4, 1};

const TzxRule& ruleFor(u8 id) {
    for (const TzxRule& r : kTzxRules)
        if (r.id == id) return r;
    return kUnknownTzxBlock;
}

// The size of the block at `at` (ID included); 0 when it runs past the end.
std::size_t tzxBlockSize(std::span<const u8> file, std::size_t at, const TzxRule& rule) {
    const std::size_t body = at + 1;
    if (body + rule.fixed > file.size()) return 0;
    const std::size_t size = 1 + rule.fixed + readLittleEndian(&file[body + rule.fieldAt], rule.fieldBytes) * rule.unit;
    return size <= file.size() - at ? size : 0;
}

u32 field(std::span<const u8> block, std::size_t at, std::size_t bytes) { return readLittleEndian(&block[at], bytes); }

// A data block's bytes and how they sound: `at` the fields after the ID
// (the bit pulses, the bits of the last byte, the pause, the length).
struct DataLayout {
    std::size_t zeroAt, oneAt, lastBitsAt, pauseAt, lengthAt, lengthBytes;
};

TapeBlock dataBlock(std::span<const u8> block, const DataLayout& l, std::vector<PulseRun> leader) {
    TapeBlock b;
    b.pulses = std::move(leader);
    const std::size_t dataAt = l.lengthAt + l.lengthBytes;
    b.bytes.assign(block.begin() + static_cast<std::ptrdiff_t>(dataAt), block.end());
    if (l.zeroAt != 0) {
        const u16 zero = static_cast<u16>(field(block, l.zeroAt, 2)), one = static_cast<u16>(field(block, l.oneAt, 2));
        b.zero = {zero, zero};
        b.one = {one, one};
    }
    if (l.lastBitsAt != 0) b.lastByteBits = static_cast<u8>(std::clamp<u32>(field(block, l.lastBitsAt, 1), 1, 8));
    b.pause = field(block, l.pauseAt, 2) * kTstatesPerMs;
    return b;
}

TapeBlock standardBlock(std::span<const u8> block) {
    const u8 flag = block.size() > 5 ? block[5] : 0;
    return dataBlock(block, {0, 0, 0, 1, 3, 2}, romLeader(flag));
}

TapeBlock turboBlock(std::span<const u8> block) {
    const std::vector<PulseRun> leader = {
        {field(block, 1, 2), field(block, 11, 2)}, {field(block, 3, 2), 1}, {field(block, 5, 2), 1}};
    return dataBlock(block, {7, 9, 13, 14, 16, 3}, leader);
}

TapeBlock pulsesBlock(std::vector<PulseRun> pulses) {
    TapeBlock b;
    b.pulses = std::move(pulses);
    b.pause = 0;
    return b;
}

std::vector<PulseRun> sequence(std::span<const u8> block) {
    std::vector<PulseRun> pulses;
    for (std::size_t at = 2; at + 1 < block.size(); at += 2) pulses.push_back({field(block, at, 2), 1});
    return pulses;
}

TapeBlock pauseBlock(u32 ms) {
    TapeBlock b;
    // A pause of 0 stops the tape until the user starts it again; played,
    // it is a second of silence.
    b.pause = ms == 0 ? kOneSecond : ms * kTstatesPerMs;
    return b;
}

// The block a TZX block of `id` sounds as; none for a block that says
// nothing, and for an empty data block.
std::optional<TapeBlock> soundOf(std::span<const u8> block) {
    switch (block[0]) {
        case 0x10: return standardBlock(block);
        case 0x11: return turboBlock(block);
        case 0x12: return pulsesBlock({{field(block, 1, 2), field(block, 3, 2)}});
        case 0x13: return pulsesBlock(sequence(block));
        case 0x14: return dataBlock(block, {1, 3, 5, 6, 8, 3}, {});
        case kTzxDirectRecording:
        case kTzxCswRecording:
        case kTzxGeneralisedData: {
            TapeBlock b;
            b.tzx.assign(block.begin(), block.end());
            b.pause = 0;
            return b;
        }
        case 0x20: return pauseBlock(field(block, 1, 2));
        default: return std::nullopt;
    }
}

// A data block with not even a flag and a checksum in it: a standard or
// turbo block, or pure data, whose length field is under 2.
bool isEmptyData(const TapeBlock& block, u8 id) { return (id == 0x10 || id == 0x11 || id == 0x14) && block.bytes.size() < 2; }

}  // namespace

bool hasTzxSignature(std::span<const u8> file) {
    return file.size() >= kTzxSignature.size() && std::memcmp(file.data(), kTzxSignature.data(), kTzxSignature.size()) == 0;
}

TapeRead readTzx(std::span<const u8> file) {
    TapeRead read;
    for (std::size_t at = kTzxHeader; at < file.size();) {
        const TzxRule& rule = ruleFor(file[at]);
        const std::size_t size = tzxBlockSize(file, at, rule);
        if (size == 0) {
            read.cut = true;
            break;
        }
        const std::span<const u8> block = file.subspan(at, size);
        at += size;
        if (!rule.read) {
            ++read.unknown;
            continue;
        }
        std::optional<TapeBlock> sound = soundOf(block);
        if (!sound) continue;
        if (isEmptyData(*sound, block[0])) ++read.empty;
        else if (!read.keep(std::move(*sound), kMaxTapeBlocks))
            break;
    }
    return read;
}
