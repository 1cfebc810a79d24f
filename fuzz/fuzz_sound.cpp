// Fuzz target: recordings and the tape signal decoder. The first byte
// chooses: the rest as a recording file (our WAV and CSW readers, by its
// signature), or as pulses straight into the decoder (each a 16-bit
// little-endian length in T-states, 0 followed by another length a
// silence). The blocks found then make a catalogue, the damage report and
// takes made into one; every doubtful range lies within its block.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz_checks.h"
#include "sound/byte_source.h"
#include "sound/csw_reader.h"
#include "sound/recorded_tape.h"
#include "sound/sample_stream.h"
#include "sound/takes.h"
#include "sound/tape_decoder.h"
#include "sound/wav_reader.h"

namespace {

void readFile(std::span<const u8> bytes, TapeDecoder& decoder) {
    MemorySource source(bytes);
    std::string error;
    if (looksLikeCsw(bytes)) {
        streamCsw(source, decoder, {}, error);
    } else if (const std::optional<WavFormat> format = readWavFormat(source, error)) {
        SampleStream stream(format->rate, format->channels, decoder);
        streamWavData(source, *format, stream, {});
    }
}

void readPulses(std::span<const u8> bytes, TapeDecoder& decoder) {
    for (std::size_t at = 0; at + 2 <= bytes.size(); at += 2) {
        const double length = bytes[at] | bytes[at + 1] << 8;
        if (length != 0) {
            decoder.pulse(length);
        } else if (at + 4 <= bytes.size()) {
            at += 2;
            decoder.silence((bytes[at] | bytes[at + 1] << 8) * 64.0);
        }
    }
}

void check(const std::vector<DecodedBlock>& blocks) {
    for (const DecodedBlock& b : blocks) {
        fuzz_checks::require(b.recorded.whole() == b.doubtful.empty() || !b.recorded.whole());
        for (const ByteRange& r : b.doubtful) fuzz_checks::require(r.first <= r.last && r.last < b.bytes.size());
    }
    const std::vector<DecodedBlock> merged = mergeTakes(takesInOne(blocks));
    const Catalogue catalogue = recordedTapeCatalogue(merged);
    fuzz_checks::checkCatalogue(catalogue);
    for (const std::string& line : damageReport(catalogue)) fuzz_checks::require(!line.empty());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const u8> bytes(data + 1, size - 1);
    TapeDecoder decoder;
    if (data[0] & 1) readPulses(bytes, decoder);
    else readFile(bytes, decoder);
    check(decoder.finish());
    return 0;
}
