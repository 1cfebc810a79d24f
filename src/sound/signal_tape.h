// Between a tape's blocks as a file keeps them (formats/tape_block.h) and
// the blocks a decoder finds in a signal (sound/tape_decoder.h): the
// blocks of a TZX or PZX file that hold a signal rather than bytes (direct
// and CSW recordings, generalised data, pulses with no data block after
// them) read as a recording is, the data blocks beside them as they stand;
// and the blocks found in a recording made into a tape file's blocks, so
// that it can be written again clean, as sound or as a tape file.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "formats/tape_block.h"
#include "sound/tape_decoder.h"

// The measured timings of a block of the ROM's shape (a pilot run, two
// sync pulses, each bit two equal pulses); none for another shape.
std::optional<BlockTimings> timingsOfShape(const TapeBlock& block);

// A data block's timings as people read them when they are not the ROM's
// ("pilot 1500, sync 400/450, bits 500/1000 T-states", or for pure data
// "bits 855/1710 T-states"); empty for the ROM's blocks and for pulses
// alone.
std::string timingsOf(const TapeBlock& block);

// How many of the tape's blocks are read from their signal.
std::size_t signalBlocks(std::span<const TapeBlock> blocks);

// Every block of the tape in order as a decoder gives them: its data
// blocks as they stand (whole), what the decoder finds in each stretch of
// its signal, each with its place in seconds from the start of the tape,
// numbered from 1. The catalogue of a recording is made of them
// (sound/recorded_tape.h).
std::vector<DecodedBlock> readSignalTape(std::span<const TapeBlock> blocks);

// The blocks found in a recording as a tape file's: a block at the ROM's
// speed as the ROM plays it, another with its measured timings; each with
// the pause that followed it (at most a minute).
std::vector<TapeBlock> tapeBlocksOf(std::span<const DecodedBlock> blocks);
