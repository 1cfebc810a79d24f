// +3DOS files: the 128-byte header the +3 puts in front of every file it
// saves to disk (and esxDOS and the Next keep on their cards): "PLUS3DOS",
// a soft end of file, the issue and version, the file's length with the
// header, the 8-byte BASIC header (type, data length, two parameters), and
// a checksum of the first 127 bytes. Loose files may be padded with
// anything to whole 128-byte records beyond the length the header gives.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/catalogue.h"
#include "types.h"

inline constexpr std::size_t kPlus3HeaderSize = 128;

// Starts with "PLUS3DOS" and the soft end of file (0x1A); the header may
// still be cut short.
bool hasPlus3Signature(std::span<const u8> file);

// The stored checksum (byte 127) is the sum of bytes 0..126, modulo 256.
bool plus3ChecksumOk(std::span<const u8> file);

// `program` as a +3DOS file: the 128-byte header (issue 1, version 0,
// the file's length, type 0 with the data length, autostart line and
// program length, the checksum), then the program and its variables.
// Given `kept`, the header of the file the program replaces (whole, with
// the signature), every byte of it stays but those the new program
// changes: the lengths, the type, the autostart when it changed, the
// checksum.
std::vector<u8> plus3dosOfProgram(const Program& program, std::span<const u8> kept = {});

// What a +3 file (its header and all its records) holds past the header
// and data its header's data length gives, the rest of that last record
// as filler, and the header itself.
FileTail plus3TailOf(std::span<const u8> file);

// The program as the +3DOS file it was read from keeps it (its header's
// other bytes, its tail), or as a new one; or why not (it would grow over
// the tail).
TailedFile plus3FileOf(const Program& program);

// The entry of a file that starts with a +3DOS header (signature and
// checksum already checked by the caller): a program ('B') with its text,
// variables and autostart line, or another type listed with what it is.
// `name` is the name as catalogues show it, `titleName` the raw name bytes
// for the title row. `stored`, when given, is all its container holds of
// the file, past what `file` is read to (a loose file's records past its
// header's length): a program keeps it whole (its tail, formats/file_tail.h).
CatalogueEntry plus3Entry(std::span<const u8> file, std::string_view name, std::span<const u8> titleName,
                          std::span<const u8> stored = {});

// A loose +3DOS file of any name: a catalogue of one entry named after the
// file (a whole header at least). A wrong checksum is a warning (the
// caller opens it only when asked to).
Catalogue readPlus3File(std::span<const u8> file, std::string_view fileName);

// The note of a NextBASIC program listed in another BASIC (--basic), whose
// Next keywords are then shown by code.
inline constexpr std::string_view kNextBasicNote = "NextBASIC: extended keywords shown as codes";

// True when `program` (tokenised BASIC) holds, outside strings and REM
// comments, a byte 0x81..0xA2: the keywords only the Next has. The
// Spectrum's syntax check lets graphics characters stand only in strings
// and comments.
bool looksLikeNextBasic(std::span<const u8> program);
