// UKV .fdi disk images: the signature "FDI", the geometry, then a header
// per track listing its sectors (cylinder, head, number, size code, flags
// and where the data is). Other formats also use the name .fdi, so only
// the header tells.
#pragma once

#include <optional>
#include <span>

#include "formats/sector_disk.h"
#include "types.h"

// The signature and a geometry of one or two heads whose data lies within
// the file.
bool looksLikeFdi(std::span<const u8> file);

// The sectors of the image, as many as the file holds; nothing when the
// header itself is cut short or inconsistent.
std::optional<SectorDisk> readFdi(std::span<const u8> file);
