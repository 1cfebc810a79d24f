#include "sound/wav_file.h"

#include <algorithm>
#include <cmath>

#include "formats/little_endian.h"
#include "sound/tape_signal.h"

namespace {

// The level of a pulse and of a silence: near full scale, where the
// quietest output still drives the EAR socket, and centred, so that an
// output stage that blocks DC sees no jump at the start.
constexpr int kAmplitude16 = 29000;
constexpr int kAmplitude8 = 112;

// After a pulse's closing edge, the level it leads to is held this long
// before the silence, so that the edge is an edge and not a slope.
constexpr double kEdgeHold = 3500;  // 1 ms

void appendLittleEndian(std::string& out, u32 value, std::size_t bytes) {
    u8 b[4];
    writeLittleEndian(b, value, bytes);
    out.append(reinterpret_cast<const char*>(b), bytes);
}

}  // namespace

void WavWriter::fillTo(double until, int level) {
    const auto target = static_cast<unsigned long long>(std::llround(until * look_.rate / kTstatesPerSecond));
    if (target <= written_) return;
    const std::size_t count = static_cast<std::size_t>(target - written_);
    if (look_.bits == 8) {
        file_.append(count, static_cast<char>(128 + level * kAmplitude8));
    } else {
        const u16 sample = static_cast<u16>(static_cast<int16_t>(level * kAmplitude16));
        const char bytes[2] = {static_cast<char>(sample & 0xFF), static_cast<char>(sample >> 8)};
        for (std::size_t i = 0; i < count; ++i) file_.append(bytes, 2);
    }
    written_ = target;
}

void WavWriter::pulse(double tstates) {
    level_ = level_ > 0 ? -1 : 1;
    now_ += tstates;
    fillTo(now_, level_);
}

void WavWriter::silence(double tstates) {
    const double end = now_ + tstates;
    if (level_ != 0) {
        // The edge that ends the pulse before.
        now_ += std::min(kEdgeHold, tstates);
        fillTo(now_, -level_);
        level_ = 0;
    }
    now_ = end;
    fillTo(now_, 0);
}

std::string WavWriter::finish() {
    if (level_ != 0) silence(kEdgeHold);
    const unsigned bytesPerSample = look_.bits / 8;
    const u32 samples = static_cast<u32>(file_.size() - kHeaderSize);
    std::string header = "RIFF";
    appendLittleEndian(header, 36 + samples, 4);
    header += "WAVEfmt ";
    appendLittleEndian(header, 16, 4);
    appendLittleEndian(header, 1, 2);  // PCM
    appendLittleEndian(header, 1, 2);  // mono
    appendLittleEndian(header, look_.rate, 4);
    appendLittleEndian(header, look_.rate * bytesPerSample, 4);
    appendLittleEndian(header, bytesPerSample, 2);
    appendLittleEndian(header, look_.bits, 2);
    header += "data";
    appendLittleEndian(header, samples, 4);
    file_.replace(0, kHeaderSize, header);
    return std::move(file_);
}

std::string wavOfTape(std::span<const TapeBlock> blocks, WavLook look) {
    WavWriter writer(look);
    playTape(blocks, writer);
    return writer.finish();
}
