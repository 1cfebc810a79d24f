// Writing a tape's blocks as a PZX file (formats/pzx.h).
#include <algorithm>

#include "formats/little_endian.h"
#include "formats/pzx.h"
#include "sound/tape_signal.h"

namespace {

class PzxOut {
public:
    // Starts a block tagged `tag`; its size is filled in by end().
    void begin(const char* tag) {
        for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<u8>(tag[i]));
        sizeAt_ = bytes_.size();
        number(0, 4);
    }
    void end() { writeLittleEndian(&bytes_[sizeAt_], static_cast<u32>(bytes_.size() - sizeAt_ - 4), 4); }
    void number(u32 value, std::size_t size) {
        const std::size_t at = bytes_.size();
        bytes_.resize(at + size);
        writeLittleEndian(&bytes_[at], value, size);
    }
    void raw(std::span<const u8> data) { bytes_.insert(bytes_.end(), data.begin(), data.end()); }
    std::vector<u8> take() { return std::move(bytes_); }

    // The level the signal is at after what was written: a PULS block
    // starts low, and each pulse ends with an edge.
    bool high = false;

private:
    std::vector<u8> bytes_;
    std::size_t sizeAt_ = 0;
};

void writeDuration(u32 tstates, PzxOut& out) {
    tstates = std::min<u32>(tstates, 0x7FFFFFFF);
    if (tstates < 0x8000) {
        out.number(tstates, 2);
    } else {
        out.number(0x8000 | (tstates >> 16), 2);
        out.number(tstates & 0xFFFF, 2);
    }
}

void writePuls(const std::vector<PulseRun>& runs, PzxOut& out) {
    if (runs.empty()) return;
    out.begin("PULS");
    // A PULS block starts low; after a low level a pulse of no length
    // first, so that the first pulse too starts with an edge.
    const bool first = !out.high;
    if (first) out.number(0, 2);
    unsigned long long pulses = 0;
    for (const PulseRun& run : runs) {
        for (u32 left = run.count; left > 0;) {
            const u32 part = std::min<u32>(left, 0x7FFF);
            // A count is written where there is more than one, and before a
            // duration whose first word would read as one.
            if (part > 1 || run.tstates > 0xFFFF) out.number(0x8000 | part, 2);
            writeDuration(run.tstates, out);
            left -= part;
        }
        pulses += run.count;
    }
    out.end();
    out.high = pulses % 2 == 1 ? first : !first;
}

// Pulses in a DATA block: those of every bit, and the tail.
u32 dataPulses(const TapeBlock& b) {
    u32 pulses = b.tail != 0 ? 1 : 0;
    for (std::size_t i = 0; i < b.bytes.size(); ++i) {
        const int bits = i + 1 == b.bytes.size() ? b.lastByteBits : 8;
        for (int bit = 0; bit < bits; ++bit)
            pulses += static_cast<u32>(((b.bytes[i] << bit) & 0x80 ? b.one : b.zero).size());
    }
    return pulses;
}

void writeData(const TapeBlock& b, PzxOut& out) {
    const u32 bits = static_cast<u32>((b.bytes.size() - 1) * 8 + std::clamp<u32>(b.lastByteBits, 1, 8));
    // The first bit starts with an edge: at the level opposite the last.
    const bool startsHigh = !out.high;
    out.begin("DATA");
    out.number(bits | (startsHigh ? 0x80000000u : 0u), 4);
    out.number(b.tail, 2);
    out.number(static_cast<u32>(std::min<std::size_t>(b.zero.size(), 255)), 1);
    out.number(static_cast<u32>(std::min<std::size_t>(b.one.size(), 255)), 1);
    for (const std::vector<u16>* symbol : {&b.zero, &b.one})
        for (std::size_t i = 0; i < std::min<std::size_t>(symbol->size(), 255); ++i) out.number((*symbol)[i], 2);
    out.raw(b.bytes);
    out.end();
    out.high = (dataPulses(b) % 2 == 1) ? startsHigh : !startsHigh;
}

void writePause(double tstates, PzxOut& out) {
    for (double left = tstates; left >= 1;) {
        const u32 part = static_cast<u32>(std::min(left, double{0x7FFFFFFF}));
        // The pause starts with the edge that ends the last pulse.
        out.begin("PAUS");
        out.number(part | (out.high ? 0u : 0x80000000u), 4);
        out.end();
        out.high = !out.high;
        left -= part;
    }
}

// A kept TZX block as the pulses and silences it plays, written as they
// come: a PULS block for each stretch of pulses (a run of equal ones as
// one entry), a PAUS block for each silence. Nothing is held but the run
// under way, however long the recording.
class PlayedBlock : public PulseSink {
public:
    explicit PlayedBlock(PzxOut& out) : out_(out) {}
    void pulse(double tstates) override {
        const u32 t = static_cast<u32>(std::min(tstates + 0.5, double{0x7FFFFFFF}));
        if (run_.count > 0 && run_.tstates == t && run_.count < 0x7FFF) {
            ++run_.count;
            return;
        }
        flushRun();
        run_ = {t, 1};
    }
    void silence(double tstates) override {
        endPuls();
        writePause(tstates, out_);
    }
    void finish() { endPuls(); }

private:
    void flushRun() {
        if (run_.count == 0) return;
        if (!open_) {
            // As writePuls: a PULS block starts low, and the first pulse
            // must start with an edge.
            out_.begin("PULS");
            first_ = !out_.high;
            if (first_) out_.number(0, 2);
            open_ = true;
            pulses_ = 0;
        }
        if (run_.count > 1 || run_.tstates > 0xFFFF) out_.number(0x8000 | run_.count, 2);
        writeDuration(run_.tstates, out_);
        pulses_ += run_.count;
        run_ = {0, 0};
    }
    void endPuls() {
        flushRun();
        if (!open_) return;
        out_.end();
        out_.high = pulses_ % 2 == 1 ? first_ : !first_;
        open_ = false;
    }

    PzxOut& out_;
    PulseRun run_{0, 0};
    bool open_ = false, first_ = false;
    unsigned long long pulses_ = 0;
};

void writePlayed(const TapeBlock& b, PzxOut& out) {
    PlayedBlock played(out);
    Edges edges(played);
    playBlock(b, edges);
    edges.finish();
    played.finish();
}

}  // namespace

std::vector<u8> pzxOfTape(std::span<const TapeBlock> blocks) {
    PzxOut out;
    out.begin("PZXT");
    out.number(1, 1);
    out.number(0, 1);
    out.end();
    for (const TapeBlock& b : blocks) {
        if (!b.tzx.empty()) {
            writePlayed(b, out);
            continue;
        }
        writePuls(b.pulses, out);
        if (b.holdsData()) writeData(b, out);
        writePause(b.pause, out);
    }
    return out.take();
}
