// +D and DISCiPLE disks (.mgt): 80 cylinders, two sides, ten 512-byte
// sectors a track, stored a cylinder at a time (or, in some tools' plain
// dumps, side 0 then side 1: told by the first file). The first four
// tracks hold 80 directory entries of 256 bytes (type, name, sector count,
// first sector, sector map, the file's 9-byte header); a file is a chain of
// sectors, 510 bytes of data and the track and sector of the next. Its
// data starts with the 9-byte header again.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "formats/catalogue.h"
#include "types.h"

inline constexpr std::size_t kMgtImageSize = 819200;

// The image's size with a directory: the entries before its first free
// slot mostly of known types and within the disk, at least one of them.
bool looksLikeMgt(std::span<const u8> image);

// The catalogue of the image, short ones included, damaged entries left out
// with a warning; nothing when the directory's first entries hold no file
// or more nonsense than files (a disk of raw blocks).
std::optional<Catalogue> readMgt(std::span<const u8> image);
