// Teledisk .td0 disk images: a 12-byte header ("TD", or "td" when the rest
// is packed with LZHUF, the "advanced compression"), an optional comment,
// then each track's header and its sectors, each sector's data stored raw,
// as a repeated pair of bytes, or run-length coded.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "formats/sector_disk.h"
#include "types.h"

inline constexpr std::size_t kTd0HeaderSize = 12;

// Teledisk's CRC-16: polynomial 0xA097, from zero, most significant bit
// first.
u16 td0Crc(std::span<const u8> bytes);

// The signature with a header whose CRC is right.
bool looksLikeTd0(std::span<const u8> file);

// "TD" or "td" at the start, whatever the CRC.
bool hasTd0Signature(std::span<const u8> file);

struct Td0Result {
    std::optional<SectorDisk> disk;
    std::string error;  // why there is no disk, said of it ("is packed by ...")
};

// The sectors of the image, as many as the file holds, its packed part
// expanded to at most `limit` bytes. A wrong header CRC is a warning.
Td0Result readTd0(std::span<const u8> file, std::size_t limit);
