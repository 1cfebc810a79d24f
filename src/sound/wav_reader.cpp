/*
 * Reads a WAV from a byte source in two steps that must follow each other on the same source.
 * readWavFormat walks the chunks and stops at the first byte of sample data; streamWavData then
 * reads on from there, turning samples into floats from -1 to 1 and passing them on in pieces, so
 * memory stays bounded however long the recording is. Failures in the first step return nothing
 * and put the reason in the error string.
 */
#include "sound/wav_reader.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "formats/little_endian.h"

namespace {

constexpr u16 kFormatPcm = 1;
constexpr u16 kFormatFloat = 3;
constexpr u16 kFormatExtensible = 0xFFFE;
// The lowest rate with room for a zero bit's pulses (4 kHz cycles): a
// rate of 11025 Hz gives each pulse under three samples.
constexpr double kLowestRate = 8000;
// Together with the 32-bit limit this keeps a frame to 32 bytes, and so the buffer in
// streamWavData to 512 KiB.
constexpr unsigned kMostChannels = 8;
// A chunk before the data larger than this is no WAV's (a format chunk is
// 16 to 40 bytes; lists of tags run to kilobytes).
constexpr std::uint32_t kLargestChunk = 16u * 1024 * 1024;

bool readExactly(ByteSource& source, u8* to, std::size_t n) { return source.read(std::span<u8>(to, n)) == n; }

// Rejects whatever sampleAt cannot convert, so the later code may rely on 8, 16, 24 or 32 bits,
// float at 32 only, and at least one channel.
std::optional<WavFormat> parseFormat(const std::vector<u8>& chunk, std::string& error) {
    if (chunk.size() < 16) {
        error = "its format chunk is cut short";
        return std::nullopt;
    }
    u16 tag = readU16(&chunk[0]);
    WavFormat format;
    format.channels = readU16(&chunk[2]);
    format.rate = readLittleEndian(&chunk[4], 4);
    format.bits = readU16(&chunk[14]);
    if (tag == kFormatExtensible && chunk.size() >= 26) tag = readU16(&chunk[24]);  // the subformat's first two bytes
    format.isFloat = tag == kFormatFloat;
    if (tag != kFormatPcm && tag != kFormatFloat) {
        error = "its samples are of coding " + std::to_string(tag) + ", which kelmot doesn't read";
        return std::nullopt;
    }
    const bool bitsRead = format.isFloat ? format.bits == 32 : (format.bits == 8 || format.bits == 16 || format.bits == 24 || format.bits == 32);
    if (!bitsRead || format.channels == 0 || format.channels > kMostChannels || format.rate < kLowestRate) {
        error = "its samples (" + std::to_string(format.bits) + "-bit, " + std::to_string(format.channels) +
                " channels, " + std::to_string(static_cast<unsigned>(format.rate)) + " Hz) are none kelmot reads";
        return std::nullopt;
    }
    return format;
}

// Expects a format that parseFormat accepted. 8-bit samples are unsigned with 128 as the middle,
// so 0 gives -1 and 128 gives 0; the wider integers are signed.
float sampleAt(const u8* p, const WavFormat& f) {
    switch (f.bits) {
        case 8: return (static_cast<float>(p[0]) - 128) / 128;
        case 16: return static_cast<float>(static_cast<std::int16_t>(readU16(p))) / 32768;
        // The shift puts the sample's sign bit at the top of the 32-bit word: 0x800000 becomes
        // 0x80000000, which is -1.
        case 24: return static_cast<float>(static_cast<std::int32_t>(readLittleEndian(p, 3) << 8)) / 2147483648.0f;
        default: break;
    }
    const u32 word = readLittleEndian(p, 4);
    if (!f.isFloat) return static_cast<float>(static_cast<std::int32_t>(word)) / 2147483648.0f;
    float value;
    std::memcpy(&value, &word, sizeof value);
    return value == value ? std::clamp(value, -1.0f, 1.0f) : 0.0f;  // a NaN is silence
}

}  // namespace

bool looksLikeWav(std::span<const u8> start) {
    return start.size() >= 12 && std::memcmp(start.data(), "RIFF", 4) == 0 && std::memcmp(start.data() + 8, "WAVE", 4) == 0;
}

std::optional<WavFormat> readWavFormat(ByteSource& source, std::string& error) {
    u8 riff[12];
    if (!readExactly(source, riff, sizeof riff) || !looksLikeWav(riff)) {
        error = "it is no WAV file";
        return std::nullopt;
    }
    std::optional<WavFormat> format;
    for (;;) {
        u8 head[8];
        if (!readExactly(source, head, sizeof head)) {
            error = format ? "it has no data chunk" : "it has no format chunk";
            return std::nullopt;
        }
        const std::uint32_t size = readLittleEndian(head + 4, 4);
        // A data chunk met before the format is passed over like an unknown one, as its samples
        // could not be interpreted.
        if (std::memcmp(head, "data", 4) == 0 && format) {
            const std::optional<std::uint64_t> total = source.size();
            // The min keeps the subtraction from wrapping below zero when the position is past the
            // reported size. With no known total, the chunk's own size has to be believed.
            const std::uint64_t rest = total ? *total - std::min(*total, source.position()) : size;
            // A recorder that stopped without finishing its file leaves the
            // size 0 or too large: the data then runs to the end.
            format->dataBytes = size == 0 || size > rest ? rest : size;
            return format;
        }
        // Checked before the format chunk's buffer is allocated, so a damaged size cannot ask for
        // gigabytes. The data chunk has already been taken above and may be larger.
        if (size > kLargestChunk) {
            error = "a chunk before its data is too large for a WAV file";
            return std::nullopt;
        }
        if (std::memcmp(head, "fmt ", 4) == 0) {
            std::vector<u8> chunk(size);
            if (!readExactly(source, chunk.data(), size) || !(format = parseFormat(chunk, error))) {
                // parseFormat gives a reason whenever it fails, so an empty error means the read
                // itself came up short.
                if (error.empty()) error = "its format chunk is cut short";
                return std::nullopt;
            }
            // Chunks are padded to an even length and the size leaves the pad byte out; without
            // this skip the next chunk header would be read one byte off.
            if (size % 2 == 1) source.skip(1);
        } else if (!source.skip(size + (size % 2))) {
            error = "it has no data chunk";
            return std::nullopt;
        }
    }
}

void streamWavData(ByteSource& source, const WavFormat& format, SampleStream& stream, const ProgressReport& progress) {
    const std::size_t frameBytes = format.bits / 8 * format.channels;
    constexpr std::size_t kFramesAPiece = 16384;
    std::vector<u8> bytes(frameBytes * kFramesAPiece);
    std::vector<float> samples;
    // An incomplete frame at the end is dropped: with 4-byte frames, 10 bytes of data count as 8.
    std::uint64_t left = format.dataBytes - format.dataBytes % frameBytes;
    const double total = static_cast<double>(left);
    while (left > 0) {
        const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(left, bytes.size()));
        const std::size_t got = source.read(std::span<u8>(bytes).first(want));
        // A short read can end inside a frame, and just the whole frames before that point are
        // converted.
        const std::size_t whole = got - got % frameBytes;
        samples.resize(whole / (format.bits / 8));
        for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = sampleAt(&bytes[i * (format.bits / 8)], format);
        stream.frames(samples);
        left -= got;
        if (progress) progress(total - static_cast<double>(left), total);
        // The source ended before the promised size; what was read has been passed on, and the
        // stream is still finished below.
        if (got < want) break;
    }
    stream.finish();
}
