// Tapes: .tap, .tzx and the other tape images libspectrum reads. A BASIC
// program on tape is a 19-byte header block (flag 0, type 0, name, data
// length, autostart line, program length) followed by its data block.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "formats/catalogue.h"
#include "formats/tape_read.h"
#include "types.h"

// The most blocks read from one tape: each costs memory as an entry,
// whatever its size, and a tape of millions of tiny blocks (a file of
// zeros) would take gigabytes. Real tapes hold a few hundred at most.
inline constexpr std::size_t kMaxTapeBlocks = 16384;

// A header block's parameter 1 at or above this means "no autostart line".
inline constexpr unsigned kNoTapeAutostart = 32768;

// The catalogue of a tape given as its data blocks in order, each with its
// flag byte first and its checksum byte last. Every header makes an entry
// with the data block after it (a header with none, or with a short one,
// is an entry with a note); a data block without a header is an entry of
// its own.
Catalogue tapeCatalogue(const std::vector<std::vector<u8>>& blocks);

// The catalogue of a tape read as blocks: its data blocks made into
// entries as tapeCatalogue makes them (their timings noted where they are
// not the ROM's) or, where some blocks hold the signal rather than bytes,
// as a recording's catalogue is made, with each block's place and state;
// every block kept for the writers of a whole tape, and what the reader
// left out told in warnings.
Catalogue tapeCatalogueOf(TapeRead read);

// A block of 19 bytes with flag 0: a file's header.
bool isTapeHeader(const std::vector<u8>& block);

// How a tape's blocks make files: each header with the block after it as
// its data (when that may be one), every other block a file alone.
// `isHeader` and `mayBeData` tell of the blocks by index.
struct TapeFile {
    std::optional<std::size_t> header;
    std::optional<std::size_t> data;
};
using TapeBlockTest = std::function<bool(std::size_t)>;
std::vector<TapeFile> tapeFiles(std::size_t blocks, const TapeBlockTest& isHeader, const TapeBlockTest& mayBeData);

// The entry of one such file: a header and its data block (null when
// there is none), or a block without a header (`header` null).
CatalogueEntry tapeFileEntry(const std::vector<u8>* header, const std::vector<u8>* data);

// The 17 bytes of a Spectrum file header: type (0 program, 1 number
// array, 2 character array, 3 code), name, data length, parameters 1 and 2.
inline constexpr std::size_t kSpectrumHeaderSize = 17;

// The entry of a file with such a header and the data `body` (as much of
// it as there is): a program comes with its variables and autostart line.
// Tapes, microdrives and +D disks all describe their files this way.
CatalogueEntry spectrumFileEntry(std::span<const u8> header, std::span<const u8> body);

// The title of a tape program: name, program plus variables, program, and
// the autostart line when there is one.
std::string tapeTitle(std::span<const u8> name, unsigned size, unsigned basicSize, u16 startLine);

// The checksum byte that ends a tape block: every byte before it (flag
// included) exclusive-ored, so that the whole block gives 0.
u8 blockChecksum(std::span<const u8> bytes);

// The blocks SAVE "name" LINE n writes for `program`, each its flag byte,
// its bytes and its checksum: a header block named `name` (cut or padded
// with blanks to 10 characters) with its length, autostart line and
// program length, then one data block with the program and its variables.
std::vector<std::vector<u8>> tapeBlocksOfProgram(const Program& program, std::string_view name);

// `program` as a .tap file: a header block named `name` (cut or padded with
// blanks to 10 characters) with its length, autostart line and program
// length, then one data block with exactly the program and its variables,
// as SAVE "name" LINE n writes them.
std::vector<u8> tapOfProgram(const Program& program, std::string_view name);

// A .tap file by its structure: length-prefixed blocks that end exactly at
// the end of the file, at least one of them with a right checksum.
bool looksLikeTap(std::span<const u8> file);

// Reads the tape image `file` of libspectrum type `type` (a tape type other
// than WAV, which libspectrum reads from disk, not from memory): TZX and
// PZX files with kelmot's own readers, the others through libspectrum. Empty
// blocks are passed over and the blocks after the first kMaxTapeBlocks
// left out, each with a warning. Nothing when libspectrum refuses the image.
// Blocks that hold the signal itself rather than its bytes (direct and CSW
// recordings, generalised data, pulses) are read from it as a recording
// is; `soundBlocks`, when given, is set to their number when nothing at
// all was found in them, else to 0.
std::optional<Catalogue> readTape(std::span<const u8> file, int type, std::size_t* soundBlocks = nullptr);
