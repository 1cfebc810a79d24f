/*
 * Turns a CSW file into pulses in T-states. The header is read first, which leaves the source at
 * the first data byte; the data then goes in chunks to one RunDecoder, straight from the file or
 * through zlib for Z-RLE, and the decoder hands each run to the sink as a pulse or a silence.
 */
#include "sound/csw_reader.h"

#include <zlib.h>

#include <cstring>
#include <vector>

#include "formats/little_endian.h"

namespace {

constexpr char kSignature[] = "Compressed Square Wave\x1A";
// Without the literal's closing zero: 23 bytes, so the major version follows at 0x17.
constexpr std::size_t kSignatureSize = sizeof kSignature - 1;
constexpr u8 kRle = 1;
constexpr u8 kZrle = 2;
// A pulse this long (in seconds) is silence, as the edge finder tells it.
constexpr double kSilenceSeconds = 0.05;

struct CswHeader {
    double rate = 0;
    u8 compression = 0;
};

std::optional<CswHeader> readHeader(ByteSource& source, std::string& error) {
    u8 head[0x34];
    if (source.read(std::span<u8>(head, 0x20)) != 0x20 || !looksLikeCsw(std::span<const u8>(head, 0x20))) {
        error = "it is no CSW file";
        return std::nullopt;
    }
    const u8 major = head[0x17];
    CswHeader header;
    if (major == 1) {
        header.rate = readU16(&head[0x19]);
        header.compression = head[0x1B];
    } else if (major == 2 && source.read(std::span<u8>(head + 0x20, 0x14)) == 0x14) {
        header.rate = readLittleEndian(&head[0x19], 4);
        header.compression = head[0x21];
        // 0 is neither coding, so a file that ends inside its extension is refused by the check
        // below.
        if (!source.skip(head[0x23])) header.compression = 0;  // the header's extension
    } else {
        error = "it is a CSW file of version " + std::to_string(major) + ", which kelmot doesn't read";
        return std::nullopt;
    }
    // This also keeps a rate of 0 from RunDecoder, which divides by it.
    if (header.rate < 1000 || (header.compression != kRle && !(major == 2 && header.compression == kZrle))) {
        error = "its header is damaged";
        return std::nullopt;
    }
    return header;
}

// Run lengths in samples to pulses.
class RunDecoder {
public:
    RunDecoder(double rate, PulseSink& sink) : tstatesPerSample_(kTstatesPerSecond / rate), silence_(kSilenceSeconds * rate), sink_(sink) {}
    void bytes(std::span<const u8> bytes) {
        for (const u8 b : bytes) {
            // wide_ counts the bytes of a long run still to come, lowest first. It lasts between
            // calls, as a run may straddle two chunks: 0, 0x10, 0x27, 0, 0 is one run of 10,000
            // samples.
            if (wide_ > 0) {
                long_ |= static_cast<u32>(b) << (8 * (4 - wide_));
                if (--wide_ == 0) run(long_);
            } else if (b == 0) {
                wide_ = 4;
                long_ = 0;
            } else {
                run(b);
            }
        }
    }

private:
    // At 44,100 samples a second a sample is about 79.4 T-states and silence starts above 2,205
    // samples: a run of 100 is a pulse of some 7,937 T-states, one of 10,000 a silence.
    void run(u32 samples) {
        if (samples > silence_) sink_.silence(samples * tstatesPerSample_);
        else sink_.pulse(samples * tstatesPerSample_);
    }
    double tstatesPerSample_;
    double silence_;
    PulseSink& sink_;
    int wide_ = 0;
    u32 long_ = 0;
};

bool inflateRuns(ByteSource& source, RunDecoder& runs, const ProgressReport& progress) {
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    std::vector<u8> in(65536), out(262144);
    int rc = Z_OK;
    while (rc == Z_OK) {
        if (z.avail_in == 0) {
            z.avail_in = static_cast<uInt>(source.read(in));
            z.next_in = in.data();
            if (z.avail_in == 0) break;
            if (progress) progress(static_cast<double>(source.position()), static_cast<double>(source.size().value_or(0)));
        }
        // The output buffer is reused each turn, so its bytes are decoded before rc is tested: the
        // last ones come together with Z_STREAM_END. Input not yet used stays in `in`, refilled
        // only once empty.
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        rc = inflate(&z, Z_NO_FLUSH);
        runs.bytes(std::span<const u8>(out).first(out.size() - z.avail_out));
    }
    inflateEnd(&z);
    return true;
}

}  // namespace

bool looksLikeCsw(std::span<const u8> start) {
    return start.size() >= kSignatureSize && std::memcmp(start.data(), kSignature, kSignatureSize) == 0;
}

bool streamCsw(ByteSource& source, PulseSink& sink, const ProgressReport& progress, std::string& error) {
    const std::optional<CswHeader> header = readHeader(source, error);
    if (!header) return false;
    RunDecoder runs(header->rate, sink);
    if (header->compression == kZrle) return inflateRuns(source, runs, progress);
    std::vector<u8> in(65536);
    while (const std::size_t got = source.read(in)) {
        runs.bytes(std::span<const u8>(in).first(got));
        if (progress) progress(static_cast<double>(source.position()), static_cast<double>(source.size().value_or(0)));
    }
    return true;
}
