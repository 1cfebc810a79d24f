#include "sound/tzx_signal.h"

#include <vector>

#include "formats/decompress.h"
#include "formats/little_endian.h"

namespace {

// The bytes of a block, read without running past its end.
class Fields {
public:
    explicit Fields(std::span<const u8> bytes) : bytes_(bytes) {}
    bool has(std::size_t at, std::size_t n) const { return at <= bytes_.size() && n <= bytes_.size() - at; }
    u32 number(std::size_t at, std::size_t n) const { return has(at, n) ? readLittleEndian(&bytes_[at], n) : 0; }
    // From `at` on, at most `n` bytes.
    std::span<const u8> from(std::size_t at, std::size_t n) const {
        if (at >= bytes_.size()) return {};
        return bytes_.subspan(at, std::min(n, bytes_.size() - at));
    }

private:
    std::span<const u8> bytes_;
};

constexpr double kTstatesPerMs = 3500.0;

void pauseMs(u32 ms, Edges& edges) {
    if (ms > 0) edges.pause(ms * kTstatesPerMs);
}

// 0x15: T-states a sample, pause, bits used of the last byte, length (3
// bytes), then the samples, one a bit, the most significant first.
void playDirect(const Fields& f, Edges& edges) {
    const double sample = f.number(1, 2);
    const u32 length = f.number(6, 3);
    const u32 usedBits = f.number(5, 1);
    const std::span<const u8> samples = f.from(9, length);
    for (std::size_t i = 0; i < samples.size() && !edges.full(); ++i) {
        const int bits = i + 1 == length && usedBits >= 1 && usedBits <= 8 ? static_cast<int>(usedBits) : 8;
        for (int b = 0; b < bits; ++b) edges.level(((samples[i] << b) & 0x80) != 0, sample);
    }
    pauseMs(f.number(3, 2), edges);
}

// CSW's runs: each byte the samples of one pulse, a 0 then four bytes for
// a longer one.
void playCswRuns(std::span<const u8> runs, double sample, Edges& edges) {
    for (std::size_t i = 0; i < runs.size() && !edges.full(); ++i) {
        u32 samples = runs[i];
        if (samples == 0) {
            if (runs.size() - i - 1 < 4) return;
            samples = readLittleEndian(&runs[i + 1], 4);
            i += 4;
        }
        edges.edge(samples * sample);
    }
}

// The most bytes a CSW block's packed runs are expanded to: five for each
// pulse it says it holds, within a bound for the whole.
constexpr std::size_t kMostCswRunBytes = std::size_t{256} << 20;

// 0x18: length (4 bytes), pause, sample rate (3 bytes), compression (1
// RLE, 2 zlib), pulses (4 bytes), then the runs.
void playCsw(const Fields& f, Edges& edges) {
    const u32 rate = f.number(7, 3);
    const u32 pulses = f.number(11, 4);
    const std::span<const u8> data = f.from(15, f.number(1, 4));
    if (rate != 0) {
        const double sample = 3'500'000.0 / rate;
        const u32 packing = f.number(10, 1);
        if (packing == 1) playCswRuns(data, sample, edges);
        if (packing == 2) {
            const std::size_t cap = std::min<std::size_t>(std::size_t{pulses} * 5, kMostCswRunBytes);
            const Expanded runs = inflateZlib(data, cap);
            if (runs.status == ExpandStatus::Ok) playCswRuns(runs.bytes, sample, edges);
        }
    }
    pauseMs(f.number(5, 2), edges);
}

// One symbol of a generalised data block: its flags (how its first pulse
// starts: an edge, the level going on, low, high), then up to `pulses`
// pulse lengths, a 0 ending them early.
void playSymbol(const Fields& f, std::size_t at, std::size_t pulses, Edges& edges) {
    const u32 start = f.number(at, 1) & 3;
    const double first = f.number(at + 1, 2);
    if (start == 0) edges.edge(first);
    else if (start == 1)
        edges.hold(first);
    else
        edges.level(start == 3, first);
    for (std::size_t i = 1; i < pulses; ++i) {
        const u32 length = f.number(at + 1 + 2 * i, 2);
        if (length == 0) break;
        edges.edge(length);
    }
}

// A generalised data block's table of symbols: where it starts, how many,
// how many pulses each.
struct Alphabet {
    std::size_t at, symbols, pulses;
    std::size_t size() const { return symbols * (1 + 2 * pulses); }
    std::size_t symbolAt(std::size_t n) const { return at + n * (1 + 2 * pulses); }
};

// The bits each data symbol takes: enough to number the alphabet.
std::size_t bitsFor(std::size_t symbols) {
    std::size_t bits = 0;
    while ((std::size_t{1} << bits) < symbols) ++bits;
    return bits;
}

void playGeneralised(const Fields& f, Edges& edges) {
    const u32 pilotSymbols = f.number(7, 4), dataSymbols = f.number(13, 4);
    const auto alphabetSize = [&](std::size_t at) { const u32 n = f.number(at, 1); return n == 0 ? 256u : n; };
    std::size_t at = 19;
    if (pilotSymbols > 0) {
        const Alphabet pilot{at, alphabetSize(12), f.number(11, 1)};
        at += pilot.size();
        for (u32 i = 0; i < pilotSymbols && f.has(at, 3) && !edges.full(); ++i, at += 3) {
            const u32 symbol = f.number(at, 1), repeats = f.number(at + 1, 2);
            if (symbol >= pilot.symbols) continue;
            for (u32 r = 0; r < repeats && !edges.full(); ++r) playSymbol(f, pilot.symbolAt(symbol), pilot.pulses, edges);
        }
    }
    if (dataSymbols > 0) {
        const Alphabet data{at, alphabetSize(18), f.number(17, 1)};
        at += data.size();
        const std::size_t bits = bitsFor(data.symbols);
        for (std::size_t i = 0; i < dataSymbols && !edges.full(); ++i) {
            std::size_t symbol = 0;
            for (std::size_t b = i * bits; b < (i + 1) * bits; ++b) {
                if (!f.has(at + b / 8, 1)) return pauseMs(f.number(5, 2), edges);
                symbol = (symbol << 1) | ((f.number(at + b / 8, 1) >> (7 - b % 8)) & 1);
            }
            if (symbol < data.symbols) playSymbol(f, data.symbolAt(symbol), data.pulses, edges);
        }
    }
    pauseMs(f.number(5, 2), edges);
}

}  // namespace

void playTzxBlock(std::span<const u8> block, Edges& edges) {
    if (block.empty()) return;
    const Fields fields(block);
    switch (block[0]) {
        case kTzxDirectRecording:
            playDirect(fields, edges);
            break;
        case kTzxCswRecording:
            playCsw(fields, edges);
            break;
        case kTzxGeneralisedData:
            playGeneralised(fields, edges);
            break;
        default:
            break;
    }
}
