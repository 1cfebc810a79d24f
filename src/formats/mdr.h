// Microdrive cartridges (.mdr): up to 254 sectors of 543 bytes, then a
// write-protect byte. A sector is a 15-byte header (flag, number, the
// cartridge's name, checksum), a 15-byte record descriptor (flag, record
// number, data length, file name, checksum), 512 bytes of data and their
// checksum. A file is its records 0, 1, ... up to the one flagged last; its
// data starts with the 9-byte header. Every checksum is a sum modulo 255.
#pragma once

#include <span>

#include "formats/catalogue.h"
#include "types.h"

inline constexpr std::size_t kMdrSectorSize = 543;
inline constexpr std::size_t kMdrMaxSectors = 254;

// A whole number of sectors (with or without the write-protect byte), at
// most 254, the first with a sector header and record descriptor whose
// checksums are right.
bool looksLikeMdr(std::span<const u8> file);

// The catalogue of the cartridge, files in name order as CAT lists them;
// the cartridge's name is the label. Sectors with a wrong header checksum
// are left out; a file with records missing or a wrong data checksum is
// listed with a note.
Catalogue readMdr(std::span<const u8> file);

// The checksum the Interface 1 keeps: the bytes' sum modulo 255.
u8 mdrChecksum(std::span<const u8> bytes);
