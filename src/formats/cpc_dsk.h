// CPCEMU disk images (.dsk), standard ("MV - CPC") and extended ("EXTENDED
// CPC DSK File"): a 256-byte disk information block, then each track as a
// 256-byte track information block (its sectors' IDs and sizes) followed
// by the sectors' bytes. Read here rather than through a library so that
// the images real tools write open as far as they go: extended images
// with many unformatted tracks (size 0 in the track table), files with an
// extra block behind the last track, tracks cut short by the file's end.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "types.h"

struct DskSector {
    u8 track = 0, side = 0, id = 0, sizeCode = 0;  // the sector's ID field
    // The sector's bytes as the image holds them (fewer than its size when
    // the file ends early).
    std::span<const u8> bytes;
};

struct DskImage {
    unsigned tracks = 0;
    unsigned sides = 0;
    // Track t of side s is tracks[t * sides + s]; an unformatted track (or
    // one the file does not hold) has no sectors.
    std::vector<std::vector<DskSector>> trackList;
    bool cutShort = false;  // the file ends before a track the header lists

    // The sectors of a track in the order of their IDs; empty when there is
    // no such track.
    std::vector<const DskSector*> sortedSectors(unsigned track, unsigned side) const;
};

// Starts with either image's signature (readDsk tells whether the rest
// of the disk information block is there).
bool looksLikeDsk(std::span<const u8> file);

// The image, or nothing when the disk information block is not there.
// The sectors point into `file`, which must outlive the result.
std::optional<DskImage> readDsk(std::span<const u8> file);
