// CSW files (compressed square wave): the signal as the lengths of its
// pulses in samples, run-length coded (each byte a length, a 0 followed by
// a four-byte one), in version 2 also deflated (Z-RLE). Read in one pass.
#pragma once

#include <span>
#include <string>

#include "sound/byte_source.h"
#include "sound/pulses.h"
#include "sound/sample_stream.h"

bool looksLikeCsw(std::span<const u8> start);

// The file's pulses into `sink`; false, with `error` saying why, when its
// header is none kelmot reads.
bool streamCsw(ByteSource& source, PulseSink& sink, const ProgressReport& progress, std::string& error);
