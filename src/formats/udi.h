// UDI disk images ("UDI!"): every track as the controller reads it, the
// raw bytes with a bitmap of the bytes written with a missing clock (the
// address marks), then a CRC-32 of the whole file. The sectors are found
// by their address marks, as a controller finds them. A track may also be
// kept compressed with zlib (type F0, as Fuse writes them).
#pragma once

#include <optional>
#include <span>

#include "formats/sector_disk.h"
#include "types.h"

// The signature and a geometry of one or two heads.
bool looksLikeUdi(std::span<const u8> file);

// The sectors of the image, as many as the file holds (a wrong CRC is a
// warning); nothing when the header itself is cut short.
std::optional<SectorDisk> readUdi(std::span<const u8> file);

// The CRC-32 the format stores, as its authors' own code computes it: the
// common polynomial, but the register is inverted around every byte and
// shifted as a signed number (the top bit stays), so it is not the CRC-32
// of zlib. Real images carry this one.
u32 udiCrc(std::span<const u8> bytes);
