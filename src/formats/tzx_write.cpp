// Writing a tape's blocks as a TZX file (formats/tzx.h).
#include <algorithm>

#include "formats/little_endian.h"
#include "formats/tzx.h"
#include "sound/tape_signal.h"

namespace {

constexpr u32 kTstatesPerMs = 3500;
constexpr u32 kMostU16 = 0xFFFF;

class TzxOut {
public:
    TzxOut() {
        bytes_.assign(kTzxSignature.begin(), kTzxSignature.end());
        bytes_.push_back(1);
        bytes_.push_back(20);
    }
    void byte(u32 value) { bytes_.push_back(static_cast<u8>(value)); }
    void number(u32 value, std::size_t size) {
        const std::size_t at = bytes_.size();
        bytes_.resize(at + size);
        writeLittleEndian(&bytes_[at], value, size);
    }
    void raw(std::span<const u8> data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
    std::size_t size() const { return bytes_.size(); }
    // A length field of `size` bytes at `at`, counting what follows it.
    void lengthAt(std::size_t at, std::size_t size) { writeLittleEndian(&bytes_[at], static_cast<u32>(bytes_.size() - at - size), size); }
    std::vector<u8> take() { return std::move(bytes_); }

private:
    std::vector<u8> bytes_;
};

u32 pauseMs(u32 tstates) { return std::min(kMostU16, (tstates + kTstatesPerMs / 2) / kTstatesPerMs); }

// A pause block of `tstates`, in blocks of at most 65,535 ms (none for 0:
// a pause block of 0 stops the tape).
void writePause(u32 tstates, TzxOut& out) {
    for (u32 ms = (tstates + kTstatesPerMs / 2) / kTstatesPerMs; ms > 0;) {
        const u32 part = std::min(ms, kMostU16);
        out.byte(0x20);
        out.number(part, 2);
        ms -= part;
    }
}

// Pulses as tones (0x12) where a run repeats and sequences (0x13) of the
// others; a pulse longer than a TZX pulse holds (18.7 ms) is a pause.
void writePulses(const std::vector<PulseRun>& pulses, TzxOut& out) {
    std::vector<u32> single;
    const auto flush = [&] {
        for (std::size_t from = 0; from < single.size(); from += 255) {
            const std::size_t n = std::min<std::size_t>(255, single.size() - from);
            out.byte(0x13);
            out.byte(static_cast<u32>(n));
            for (std::size_t i = 0; i < n; ++i) out.number(single[from + i], 2);
        }
        single.clear();
    };
    for (const PulseRun& run : pulses) {
        if (run.tstates > kMostU16) {
            flush();
            for (u32 i = 0; i < run.count; ++i) writePause(run.tstates, out);
        } else if (run.count > 1) {
            flush();
            for (u32 left = run.count; left > 0;) {
                const u32 part = std::min(left, kMostU16);
                out.byte(0x12);
                out.number(run.tstates, 2);
                out.number(part, 2);
                left -= part;
            }
        } else if (run.count == 1) {
            single.push_back(run.tstates);
        }
    }
    flush();
}

bool twoEqual(const std::vector<u16>& pulses) { return pulses.size() == 2 && pulses[0] == pulses[1]; }

// The pilot, sync and bits of a turbo block: a run of pilot pulses, two
// sync pulses, each bit two equal pulses.
bool turboShaped(const TapeBlock& b) {
    return b.pulses.size() == 3 && b.pulses[0].count <= kMostU16 && b.pulses[0].tstates <= kMostU16 &&
           b.pulses[1].count == 1 && b.pulses[2].count == 1 && b.pulses[1].tstates <= kMostU16 &&
           b.pulses[2].tstates <= kMostU16 && twoEqual(b.zero) && twoEqual(b.one) && b.tail == 0;
}

void writeStandard(const TapeBlock& b, TzxOut& out) {
    out.byte(0x10);
    out.number(pauseMs(b.pause), 2);
    out.number(static_cast<u32>(b.bytes.size()), 2);
    out.raw(b.bytes);
}

void writeTurbo(const TapeBlock& b, TzxOut& out) {
    out.byte(0x11);
    for (const u32 v : {b.pulses[0].tstates, b.pulses[1].tstates, b.pulses[2].tstates, u32{b.zero[0]}, u32{b.one[0]},
                        b.pulses[0].count})
        out.number(v, 2);
    out.byte(b.lastByteBits);
    out.number(pauseMs(b.pause), 2);
    out.number(static_cast<u32>(b.bytes.size()), 3);
    out.raw(b.bytes);
}

void writePureData(const TapeBlock& b, TzxOut& out) {
    out.byte(0x14);
    out.number(b.zero[0], 2);
    out.number(b.one[0], 2);
    out.byte(b.lastByteBits);
    out.number(pauseMs(b.pause), 2);
    out.number(static_cast<u32>(b.bytes.size()), 3);
    out.raw(b.bytes);
}

// Bits whose pulses are not two equal ones, as generalised data: no pilot,
// two symbols (0 and 1) each starting with an edge.
void writeGeneralisedData(const TapeBlock& b, TzxOut& out) {
    const std::size_t pulses = std::max({b.zero.size(), b.one.size(), std::size_t{1}});
    out.byte(0x19);
    const std::size_t lengthAt = out.size();
    out.number(0, 4);
    out.number(b.tail == 0 ? pauseMs(b.pause) : 0, 2);
    out.number(0, 4);  // no pilot symbols
    out.byte(0);
    out.byte(0);
    const u32 bits = static_cast<u32>((b.bytes.size() - 1) * 8 + std::clamp<u32>(b.lastByteBits, 1, 8));
    out.number(bits, 4);
    out.byte(static_cast<u32>(std::min<std::size_t>(pulses, 255)));
    out.byte(2);
    for (const std::vector<u16>* symbol : {&b.zero, &b.one}) {
        out.byte(0);
        for (std::size_t i = 0; i < std::min<std::size_t>(pulses, 255); ++i) out.number(i < symbol->size() ? (*symbol)[i] : 0, 2);
    }
    out.raw(b.bytes);
    out.lengthAt(lengthAt, 4);
    if (b.tail != 0) {
        writePulses({{b.tail, 1}}, out);
        writePause(b.pause, out);
    }
}

void writeBlock(const TapeBlock& b, TzxOut& out) {
    if (!b.tzx.empty()) {
        out.raw(b.tzx);
    } else if (b.holdsData() && playsAsRom(b) && b.bytes.size() <= kMostU16) {
        writeStandard(b, out);
    } else if (b.holdsData() && turboShaped(b)) {
        writeTurbo(b, out);
    } else if (b.holdsData() && b.pulses.empty() && twoEqual(b.zero) && twoEqual(b.one) && b.tail == 0) {
        writePureData(b, out);
    } else if (b.holdsData()) {
        writePulses(b.pulses, out);
        writeGeneralisedData(b, out);
    } else {
        writePulses(b.pulses, out);
        writePause(b.pause, out);
    }
}

}  // namespace

std::vector<u8> tzxOfTape(std::span<const TapeBlock> blocks) {
    TzxOut out;
    for (const TapeBlock& block : blocks) writeBlock(block, out);
    return out.take();
}
