// A recording of a tape (WAV, CSW, or anything libsndfile reads) read
// through once into the blocks its signal holds.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sound/byte_source.h"
#include "sound/sample_stream.h"
#include "sound/tape_decoder.h"

// A recording by its first bytes (a WAV, CSW, FLAC, Ogg, AIFF, AU or VOC
// signature), or for MP3, which has none to speak of, its extension too.
bool looksLikeRecording(std::span<const u8> start, std::string_view extension);

struct DecodedRecording {
    // False, with `error` ("its samples are ...", no file name), when the
    // file could not be read as a recording.
    bool read = false;
    std::string error;
    std::vector<DecodedBlock> blocks;
    // More blocks were found than a catalogue holds (kMaxTapeBlocks).
    bool capped = false;
};

// `source` from its start; `start` its first bytes, as looksLikeRecording
// saw them.
DecodedRecording decodeRecording(ByteSource& source, std::span<const u8> start, const ProgressReport& progress);
