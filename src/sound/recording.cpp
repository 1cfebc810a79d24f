/*
 * Tells from a file's first bytes whether it is a recording, then runs the whole of it through one
 * TapeDecoder. CSW pulses and WAV samples have readers of their own; whatever else passed the test
 * goes to libsndfile. The reader has to finish with the decoder before its blocks are taken.
 */
#include "sound/recording.h"

#include <cstring>

#include "sound/csw_reader.h"
#include "sound/sndfile_reader.h"
#include "sound/wav_reader.h"

namespace {

// The size is tested first, so a file shorter than the signature fails without a read past its
// end.
bool startsWith(std::span<const u8> bytes, std::string_view signature, std::size_t at = 0) {
    return bytes.size() >= at + signature.size() && std::memcmp(bytes.data() + at, signature.data(), signature.size()) == 0;
}

// An MPEG audio frame's first bytes: eleven bits set, then a version and
// layer that exist.
bool mpegFrame(std::span<const u8> b) { return b.size() >= 2 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0 && (b[1] & 0x06) != 0; }

}  // namespace

bool looksLikeRecording(std::span<const u8> start, std::string_view extension) {
    if (looksLikeWav(start) || looksLikeCsw(start)) return true;
    if (startsWith(start, "fLaC") || startsWith(start, "OggS") || startsWith(start, ".snd")) return true;
    if (startsWith(start, "FORM") && (startsWith(start, "AIFF", 8) || startsWith(start, "AIFC", 8))) return true;
    if (startsWith(start, "Creative Voice File\x1A")) return true;
    // The frame test alone is weak: text starting 0xFF 0xFE passes it, hence the extension,
    // compared exactly as "mp3".
    return extension == "mp3" && (startsWith(start, "ID3") || mpegFrame(start));
}

DecodedRecording decodeRecording(ByteSource& source, std::span<const u8> start, const ProgressReport& progress) {
    DecodedRecording out;
    TapeDecoder decoder;
    if (looksLikeCsw(start)) {
        out.read = streamCsw(source, decoder, progress, out.error);
    } else if (looksLikeWav(start)) {
        const std::optional<WavFormat> format = readWavFormat(source, out.error);
        if (format) {
            SampleStream stream(format->rate, format->channels, decoder);
            streamWavData(source, *format, stream, progress);
            out.read = true;
        }
    } else {
        const SndfileRead read = streamWithSndfile(source, decoder, progress, out.error);
        // NotLoaded comes back with the error untouched, so the message is made here.
        if (read == SndfileRead::NotLoaded) out.error = std::string("can't load ") + kSndfileSoname + ", which reads recordings";
        out.read = read == SndfileRead::Read;
    }
    out.capped = decoder.capped();
    out.blocks = decoder.finish();
    return out;
}
