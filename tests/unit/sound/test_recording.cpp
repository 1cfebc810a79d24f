// Recordings read as files are: WAV of every sample size and layout kelmot
// takes, at any level, offset and polarity; CSW in both versions and both
// codings. The signal is made here, so what each must give is known.
#include <gtest/gtest.h>
#include <zlib.h>

#include "signal_maker.h"
#include "sound/byte_source.h"
#include "sound/recording.h"

namespace {

using namespace signal_maker;

const std::vector<std::vector<u8>> kProgram = programBlocks(remLines(10, 12, 20), "sampled");

std::vector<double> tapePulses() {
    std::vector<double> all(1, kTstatesPerSecond / 2);
    for (const std::vector<u8>& block : kProgram) {
        const std::vector<double> p = blockPulses(block, {});
        all.insert(all.end(), p.begin(), p.end());
        all.push_back(kTstatesPerSecond / 2);
    }
    return all;
}

void put(std::vector<u8>& out, u32 value, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i) out.push_back(static_cast<u8>(value >> (8 * i)));
}
void put(std::vector<u8>& out, const char* text) { out.insert(out.end(), text, text + std::strlen(text)); }

struct WavLayout {
    unsigned rate = 44100;
    unsigned channels = 1;
    unsigned bits = 16;
    bool isFloat = false;
    bool extensible = false;
};

u32 sampleWord(float x, const WavLayout& w) {
    if (w.isFloat) {
        u32 word;
        std::memcpy(&word, &x, 4);
        return word;
    }
    if (w.bits == 8) return static_cast<u32>(std::lround(128 + x * 127));
    const double full = std::ldexp(1.0, static_cast<int>(w.bits) - 1) - 1;
    return static_cast<u32>(static_cast<std::int32_t>(std::lround(x * full)));
}

// A WAV file of `samples`; in stereo the right channel is the left upside
// down when `opposed`, else the same.
std::vector<u8> wavFile(const std::vector<float>& samples, const WavLayout& w, bool opposed = false) {
    std::vector<u8> data;
    for (const float x : samples)
        for (unsigned c = 0; c < w.channels; ++c) put(data, sampleWord(c == 1 && opposed ? -x : x, w), w.bits / 8);
    std::vector<u8> fmt;
    put(fmt, w.extensible ? 0xFFFE : w.isFloat ? 3 : 1, 2);
    put(fmt, w.channels, 2);
    put(fmt, w.rate, 4);
    put(fmt, w.rate * w.channels * w.bits / 8, 4);
    put(fmt, w.channels * w.bits / 8, 2);
    put(fmt, w.bits, 2);
    if (w.extensible) {
        put(fmt, 22, 2);
        put(fmt, w.bits, 2);
        put(fmt, 0, 4);
        put(fmt, w.isFloat ? 3 : 1, 2);  // the subformat GUID's first bytes: all kelmot reads of it
        fmt.resize(40, 0);
    }
    std::vector<u8> file;
    put(file, "RIFF");
    put(file, static_cast<u32>(4 + 8 + fmt.size() + 8 + 6 + 8 + data.size()), 4);
    put(file, "WAVEfmt ");
    put(file, static_cast<u32>(fmt.size()), 4);
    file.insert(file.end(), fmt.begin(), fmt.end());
    put(file, "LIST");  // a chunk to pass over
    put(file, 6, 4);
    put(file, "INFOab");
    put(file, "data");
    put(file, static_cast<u32>(data.size()), 4);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

void expectTheProgram(const std::vector<u8>& file) {
    MemorySource source(file);
    const DecodedRecording read = decodeRecording(source, file, {});
    ASSERT_TRUE(read.read) << read.error;
    ASSERT_EQ(read.blocks.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(read.blocks[i].bytes, kProgram[i]);
        EXPECT_TRUE(read.blocks[i].recorded.whole()) << read.blocks[i].recorded.damage;
    }
}

TEST(Recording, WavFilesOfEveryLayout) {
    struct Case {
        const char* what;
        WavLayout layout;
        double level, offset;
        bool opposed;
    };
    const Case cases[] = {
        {"16-bit mono", {}, 0.5, 0, false},
        {"8-bit at 22050 Hz", {.rate = 22050, .bits = 8}, 0.9, 0, false},
        {"24-bit at 48 kHz", {.rate = 48000, .bits = 24}, 0.5, 0, false},
        {"32-bit float", {.bits = 32, .isFloat = true}, 0.5, 0, false},
        {"stereo", {.channels = 2}, 0.5, 0, false},
        {"stereo, one channel upside down", {.channels = 2}, 0.5, 0, true},
        {"extensible 16-bit", {.extensible = true}, 0.5, 0, false},
        {"11025 Hz", {.rate = 11025}, 0.5, 0, false},
        {"30 dB quieter", {}, 0.5 * 0.0316, 0, false},
        {"upside down", {}, -0.5, 0, false},
        {"an offset", {}, 0.3, 0.4, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        expectTheProgram(wavFile(squareWave(tapePulses(), c.layout.rate, c.level, c.offset), c.layout, c.opposed));
    }
}

TEST(Recording, WavFilesKelmotCannotReadAreRefusedWithTheReason) {
    std::vector<u8> alaw = wavFile({0, 0}, {.bits = 8});
    alaw[20] = 6;
    std::vector<u8> slow = wavFile({0, 0}, {.rate = 4000});
    std::vector<u8> noData = wavFile({0, 0}, {});
    noData.resize(noData.size() - 12);
    struct Case {
        const char* what;
        std::vector<u8> file;
        std::string error;
    };
    const Case cases[] = {
        {"A-law", alaw, "its samples are of coding 6, which kelmot doesn't read"},
        {"4 kHz", slow, "its samples (16-bit, 1 channels, 4000 Hz) are none kelmot reads"},
        {"no data chunk", noData, "it has no data chunk"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MemorySource source(c.file);
        const DecodedRecording read = decodeRecording(source, c.file, {});
        EXPECT_FALSE(read.read);
        EXPECT_EQ(read.error, c.error);
    }
}

TEST(Recording, ADataChunkLeftUnfinishedIsReadToTheEnd) {
    std::vector<u8> file = wavFile(squareWave(tapePulses(), 44100), {});
    const std::size_t dataSize = file.size() - 4;  // the data chunk's size field, as a recorder stopped leaves it
    for (std::size_t at = file.size() - 4; at-- > 0;)
        if (std::memcmp(&file[at], "data", 4) == 0) {
            std::fill(file.begin() + static_cast<std::ptrdiff_t>(at) + 4, file.begin() + static_cast<std::ptrdiff_t>(at) + 8, 0);
            break;
        }
    EXPECT_GT(dataSize, 0u);
    expectTheProgram(file);
}

// The pulses as runs of samples at 44100 Hz, coded as CSW's RLE.
std::vector<u8> rleRuns() {
    std::vector<u8> runs;
    double t = 0, edge = 0;
    const double perSample = kTstatesPerSecond / 44100;
    for (const double p : tapePulses()) {
        t += p;
        const u32 samples = static_cast<u32>(std::lround(t / perSample - edge));
        edge += samples;
        if (samples > 0 && samples < 256) {
            runs.push_back(static_cast<u8>(samples));
        } else {
            runs.push_back(0);
            put(runs, samples, 4);
        }
    }
    return runs;
}

TEST(Recording, CswFilesOfBothVersions) {
    const std::vector<u8> runs = rleRuns();
    std::vector<u8> v1;
    put(v1, "Compressed Square Wave\x1A");
    v1.insert(v1.end(), {1, 1});
    put(v1, 44100, 2);
    v1.insert(v1.end(), {1, 0, 0, 0, 0});
    v1.insert(v1.end(), runs.begin(), runs.end());
    SCOPED_TRACE("version 1");
    expectTheProgram(v1);

    uLongf packedSize = compressBound(static_cast<uLong>(runs.size()));
    std::vector<u8> packed(packedSize);
    ASSERT_EQ(compress(packed.data(), &packedSize, runs.data(), static_cast<uLong>(runs.size())), Z_OK);
    packed.resize(packedSize);
    std::vector<u8> v2;
    put(v2, "Compressed Square Wave\x1A");
    v2.insert(v2.end(), {2, 0});
    put(v2, 44100, 4);
    put(v2, 0, 4);
    v2.insert(v2.end(), {2, 0, 3});       // Z-RLE, flags, an extension of 3 bytes
    put(v2, "kelmot tests");
    v2.insert(v2.end(), 4, 0);  // the encoding program's name fills 16 bytes
    v2.insert(v2.end(), {9, 9, 9});
    v2.insert(v2.end(), packed.begin(), packed.end());
    SCOPED_TRACE("version 2, Z-RLE");
    expectTheProgram(v2);
}

}  // namespace
