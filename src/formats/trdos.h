// TR-DOS disk files: whole disk images (.trd) and SCL archives. A catalogue
// entry starts with the same 13 bytes as a HoBeta header (name, type,
// start, length), so a BASIC file on a disk is read by the HoBeta rules,
// with the file's own bytes as what follows the header.
#pragma once

#include <cstddef>
#include <span>

#include "formats/catalogue.h"
#include "types.h"

inline constexpr std::size_t kTrdSectorSize = 256;
inline constexpr std::size_t kTrdSectorsPerTrack = 16;
// A full image: 80 tracks on two sides. Shorter ones are common (the
// unused sectors at the end left out) and open as far as they go.
inline constexpr std::size_t kTrdImageSize = 655360;
// Where the disk information sector (track 0, sector 8) starts.
inline constexpr std::size_t kTrdInfoOffset = 8 * kTrdSectorSize;
inline constexpr u8 kTrdosId = 0x10;
// The catalogue: 16-byte entries from the image's first byte, at most 128.
// An entry is the 13 bytes of a HoBeta header's file identity, then the
// file's sector count, its first sector and its first track.
inline constexpr std::size_t kTrdEntrySize = 16;
inline constexpr std::size_t kTrdMaxEntries = 128;
inline constexpr std::size_t kTrdEntrySectors = 13;
inline constexpr std::size_t kTrdEntryFirstSector = 14;
inline constexpr std::size_t kTrdEntryFirstTrack = 15;
// Fields of the disk information sector: the first free sector and track
// (where the next file goes) and the number of free sectors (16 bits).
inline constexpr std::size_t kTrdInfoFirstFreeSector = 0xE1;
inline constexpr std::size_t kTrdInfoFirstFreeTrack = 0xE2;
inline constexpr std::size_t kTrdInfoFreeSectors = 0xE5;

// The disk information sector carries the TR-DOS id and a known disk type
// and file count, and the catalogue's first sector numbers are in range.
bool looksLikeTrd(std::span<const u8> image);

// The catalogue of a disk image, damaged or short ones included: entries
// end at a name starting with byte 0; a name starting with byte 1 is a
// deleted file, listed and marked. A file's bytes are its sectors as far as
// the image holds them.
Catalogue readTrd(std::span<const u8> image);

// Starts with the 8 bytes "SINCLAIR".
bool looksLikeScl(std::span<const u8> file);

// The catalogue of an SCL file: the 14-byte entries after the signature
// and file count, then each file's sectors in turn, then the 32-bit sum of
// every byte before it. A wrong or missing sum is a warning; the files
// still open.
Catalogue readScl(std::span<const u8> file);
