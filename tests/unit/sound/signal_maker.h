// Tape signals made in the tests: a block's pulses as the ROM's SAVE (or a
// turbo saver of the same shape) writes them, and a WAV file's bytes.
#pragma once

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "formats/little_endian.h"
#include "formats/tape.h"
#include "sound/pulses.h"
#include "sound/tape_decoder.h"

namespace signal_maker {

// The pulses of one block: pilot, sync, then every bit as two pulses,
// each pulse `scale` times its length in `t` (a tape running slow).
inline std::vector<double> blockPulses(const std::vector<u8>& block, const BlockTimings& t, double scale = 1) {
    std::vector<double> p;
    const std::size_t pilots = t.pilotPulses != 0 ? t.pilotPulses : block[0] == 0 ? 8063 : 3223;
    p.insert(p.end(), pilots, t.pilot * scale);
    p.push_back(t.sync1 * scale);
    p.push_back(t.sync2 * scale);
    for (const u8 byte : block)
        for (int bit = 7; bit >= 0; --bit) {
            const double half = ((byte >> bit) & 1) != 0 ? t.one : t.zero;
            p.push_back(half * scale);
            p.push_back(half * scale);
        }
    return p;
}

// A block with its flag and checksum.
inline std::vector<u8> withChecksum(u8 flag, const std::vector<u8>& payload) {
    std::vector<u8> block{flag};
    block.insert(block.end(), payload.begin(), payload.end());
    block.push_back(blockChecksum(block));
    return block;
}

// A program's header block and data block, as SAVE "name" LINE 10 writes them.
inline std::vector<std::vector<u8>> programBlocks(const std::vector<u8>& basic, const std::string& name) {
    std::vector<u8> header(17, ' ');
    header[0] = 0;
    std::memcpy(&header[1], name.data(), std::min<std::size_t>(name.size(), 10));
    writeLittleEndian(&header[11], static_cast<u32>(basic.size()), 2);
    writeLittleEndian(&header[13], 10, 2);
    writeLittleEndian(&header[15], static_cast<u32>(basic.size()), 2);
    return {withChecksum(0, header), withChecksum(0xFF, basic)};
}

// BASIC lines `first`, `first`+10, ... each a REM of `length` letters.
inline std::vector<u8> remLines(unsigned first, unsigned count, unsigned length) {
    std::vector<u8> basic;
    for (unsigned i = 0; i < count; ++i) {
        const unsigned number = first + 10 * i;
        basic.push_back(static_cast<u8>(number >> 8));
        basic.push_back(static_cast<u8>(number & 0xFF));
        basic.push_back(static_cast<u8>((length + 2) & 0xFF));
        basic.push_back(static_cast<u8>((length + 2) >> 8));
        basic.push_back(0xEA);  // REM
        for (unsigned c = 0; c < length; ++c) basic.push_back(static_cast<u8>('a' + (i + c) % 26));
        basic.push_back(0x0D);
    }
    return basic;
}

// Feeds `pulses` to `sink`, a second's silence before and after.
inline void play(const std::vector<double>& pulses, PulseSink& sink) {
    sink.silence(kTstatesPerSecond);
    for (const double p : pulses) sink.pulse(p);
    sink.silence(kTstatesPerSecond);
}

// Samples of a square wave with the edges of `pulses`, at `rate`, from
// -level to +level around `offset`.
inline std::vector<float> squareWave(const std::vector<double>& pulses, double rate, double level = 0.5, double offset = 0) {
    std::vector<float> samples;
    double t = 0;
    bool high = false;
    const double tstatesPerSample = kTstatesPerSecond / rate;
    for (const double p : pulses) {
        const double end = t + p;
        while (static_cast<double>(samples.size()) * tstatesPerSample < end)
            samples.push_back(static_cast<float>(offset + (high ? level : -level)));
        t = end;
        high = !high;
    }
    return samples;
}

}  // namespace signal_maker
