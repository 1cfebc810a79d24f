#include "formats/pzx.h"

#include <cstring>
#include <optional>

#include "formats/little_endian.h"
#include "formats/tape.h"

namespace {

constexpr std::size_t kBlockHeader = 8;

u32 tagOf(const char (&letters)[5]) { return readLittleEndian(reinterpret_cast<const u8*>(letters), 4); }

// The pulses of a PULS block: each entry a duration, or a count (bit 15
// set, above 0x8000) then a duration; a duration with bit 15 set takes
// the next 16 bits as its low bits.
std::vector<PulseRun> pulsesOf(std::span<const u8> body) {
    std::vector<PulseRun> runs;
    std::size_t at = 0;
    const auto next = [&](u32& value) {
        if (at + 2 > body.size()) return false;
        value = readLittleEndian(&body[at], 2);
        at += 2;
        return true;
    };
    for (u32 word = 0; next(word);) {
        u32 count = 1;
        if (word > 0x8000) {
            count = word & 0x7FFF;
            if (!next(word)) break;
        }
        if (word >= 0x8000) {
            u32 low = 0;
            if (!next(low)) break;
            word = ((word & 0x7FFF) << 16) | low;
        }
        runs.push_back({word, count});
    }
    return runs;
}

// Pulses of no length taken out, each joining the pulses either side of
// it (an even run of them is nothing; an odd one joins its neighbours).
std::vector<PulseRun> joined(const std::vector<PulseRun>& runs) {
    std::vector<PulseRun> out;
    bool join = false;
    for (const PulseRun& run : runs) {
        if (run.tstates == 0) {
            join = join != (run.count % 2 == 1);
            continue;
        }
        if (join && !out.empty()) {
            PulseRun& last = out.back();
            if (last.count > 1) {
                --last.count;
                out.push_back({last.tstates, 1});
            }
            out.back().tstates += run.tstates;
            if (run.count > 1) out.push_back({run.tstates, run.count - 1});
        } else {
            out.push_back(run);
        }
        join = false;
    }
    return out;
}

std::vector<u16> words(std::span<const u8> body, std::size_t at, std::size_t n) {
    std::vector<u16> out;
    for (std::size_t i = 0; i < n; ++i) out.push_back(static_cast<u16>(readLittleEndian(&body[at + 2 * i], 2)));
    return out;
}

// A DATA block: bits (bit 31 the level it starts at), the tail pulse, the
// pulses of a 0 and of a 1, their durations, then the bits, most
// significant first. Nothing when it is cut short or holds no bits.
std::optional<TapeBlock> dataOf(std::span<const u8> body, std::vector<PulseRun> leader) {
    if (body.size() < 8) return std::nullopt;
    const u32 bits = readLittleEndian(&body[0], 4) & 0x7FFFFFFF;
    const std::size_t p0 = body[6], p1 = body[7];
    const std::size_t dataAt = 8 + 2 * (p0 + p1);
    const std::size_t bytes = (std::size_t{bits} + 7) / 8;
    if (bits == 0 || dataAt > body.size() || body.size() - dataAt < bytes) return std::nullopt;
    TapeBlock b;
    b.pulses = std::move(leader);
    b.tail = static_cast<u16>(readLittleEndian(&body[4], 2));
    b.zero = words(body, 8, p0);
    b.one = words(body, 8 + 2 * p0, p1);
    b.bytes.assign(body.begin() + static_cast<std::ptrdiff_t>(dataAt), body.begin() + static_cast<std::ptrdiff_t>(dataAt + bytes));
    b.lastByteBits = static_cast<u8>(bits % 8 == 0 ? 8 : bits % 8);
    b.pause = 0;
    return b;
}

// What has been read so far: the blocks, and the pulses not yet followed
// by data.
struct Reading {
    TapeRead read;
    std::vector<PulseRun> pulses;
    bool stopped = false;

    void keep(TapeBlock block) {
        if (!read.keep(std::move(block), kMaxTapeBlocks)) stopped = true;
    }
    void flushPulses() {
        if (pulses.empty()) return;
        TapeBlock b;
        b.pulses = joined(pulses);
        b.pause = 0;
        pulses.clear();
        keep(std::move(b));
    }
    void pause(u32 tstates) {
        flushPulses();
        std::vector<TapeBlock>& blocks = read.blocks;
        if (!blocks.empty() && blocks.back().tzx.empty() && blocks.back().pause == 0) {
            blocks.back().pause = tstates;
            return;
        }
        TapeBlock b;
        b.pause = tstates;
        keep(std::move(b));
    }
};

void readBlock(u32 tag, std::span<const u8> body, Reading& r) {
    if (tag == tagOf("PULS")) {
        const std::vector<PulseRun> more = pulsesOf(body);
        r.pulses.insert(r.pulses.end(), more.begin(), more.end());
    } else if (tag == tagOf("DATA")) {
        std::optional<TapeBlock> data = dataOf(body, joined(r.pulses));
        if (!data) {
            ++r.read.empty;
            return;
        }
        r.pulses.clear();
        r.keep(std::move(*data));
    } else if (tag == tagOf("PAUS")) {
        if (body.size() >= 4) r.pause(readLittleEndian(&body[0], 4) & 0x7FFFFFFF);
    } else if (tag != tagOf("PZXT") && tag != tagOf("BRWS") && tag != tagOf("STOP")) {
        ++r.read.unknown;
    }
}

}  // namespace

bool hasPzxSignature(std::span<const u8> file) { return file.size() >= 4 && std::memcmp(file.data(), "PZXT", 4) == 0; }

TapeRead readPzx(std::span<const u8> file) {
    Reading r;
    for (std::size_t at = 0; at < file.size() && !r.stopped;) {
        if (file.size() - at < kBlockHeader) {
            r.read.cut = true;
            break;
        }
        const u32 tag = readLittleEndian(&file[at], 4);
        const std::size_t size = readLittleEndian(&file[at + 4], 4);
        if (size > file.size() - at - kBlockHeader) {
            r.read.cut = true;
            break;
        }
        readBlock(tag, file.subspan(at + kBlockHeader, size), r);
        at += kBlockHeader + size;
    }
    if (!r.stopped) r.flushPulses();
    return std::move(r.read);
}
