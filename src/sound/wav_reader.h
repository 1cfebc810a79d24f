// WAV files read here rather than through a library: RIFF chunks, the
// format chunk (PCM, IEEE float, or either inside WAVE_FORMAT_EXTENSIBLE),
// and the data chunk streamed through once, whatever its size.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "sound/byte_source.h"
#include "sound/sample_stream.h"

// "RIFF", a size, "WAVE".
bool looksLikeWav(std::span<const u8> start);

struct WavFormat {
    double rate = 0;
    unsigned channels = 0;
    unsigned bits = 0;  // 8, 16, 24 or 32
    bool isFloat = false;
    std::uint64_t dataBytes = 0;  // the data chunk's, or to the end of the file
};

// Reads the chunks up to the data; the source then stands at its first
// byte. Nothing, and `error` saying why ("8-bit mu-law samples, which
// kelmot doesn't read"), when the file is no WAV kelmot reads.
std::optional<WavFormat> readWavFormat(ByteSource& source, std::string& error);

// The data's frames into `stream`, a piece at a time; `progress` (when
// set) hears of each piece.
void streamWavData(ByteSource& source, const WavFormat& format, SampleStream& stream, const ProgressReport& progress);
