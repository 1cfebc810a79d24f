// Recordings of the kinds libsndfile reads (FLAC, Ogg Vorbis and Opus,
// AIFF, AU, MP3 where Debian's build has it, ...), through the library
// loaded on first need, as libspectrum is: a start that never opens a
// recording never loads it or the codecs it brings.
#pragma once

#include <string>

#include "sound/byte_source.h"
#include "sound/pulses.h"
#include "sound/sample_stream.h"

// The soname loaded: the one Debian's libsndfile1 installs.
inline constexpr const char* kSndfileSoname = "libsndfile.so.1";

enum class SndfileRead { Read, NotLoaded, Refused };

// The recording's samples, through the edge finder, into `sink`. Refused
// (with the library's `error`) when libsndfile does not read the file.
SndfileRead streamWithSndfile(ByteSource& source, PulseSink& sink, const ProgressReport& progress, std::string& error);
