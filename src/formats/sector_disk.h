// A floppy disk as the sector-level image formats give it (.fdi, .udi,
// .td0): sectors found by cylinder, head and sector number, each with its
// size code. A TR-DOS disk in one of them is turned into the plain .trd
// layout the TR-DOS reader knows.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/catalogue.h"
#include "types.h"

// TR-DOS numbers tracks in one byte: no disk it wrote has more cylinders,
// and the readers look no further.
inline constexpr unsigned kMaxDiskCylinders = 128;
// The sectors TR-DOS reads: 256 bytes. The readers keep the data of these
// alone, so that a hostile image of many large sectors costs no memory.
inline constexpr unsigned kTrdosSizeCode = 1;

struct DiskSector {
    unsigned cylinder = 0, head = 0;  // where the sector physically is
    unsigned number = 0;              // the sector's ID (R)
    unsigned sizeCode = 0;            // N: 128 << N bytes
    std::vector<u8> data;             // 256-byte sectors: as many as the image holds
};

struct SectorDisk {
    unsigned cylinders = 0, heads = 0;
    std::vector<DiskSector> sectors;
    // What is odd about the image as a whole ("image cut short").
    std::vector<std::string> warnings;
    // Why the reader stopped before the end (a kind of track it does not
    // read); empty when it did not. Said instead of "no catalogue" when the
    // first track is among what was left.
    std::string unreadable;
};

// Why a sector image holds no TR-DOS disk, said of it ("has no TR-DOS
// catalogue: another DOS or copy-protected"), or nothing when it holds one.
// Another DOS's disk and a copy-protected one (often a first track of one
// large sector) look alike here: sectors, but no TR-DOS catalogue.
std::optional<std::string> whyNotTrdos(const SectorDisk& disk);

// The disk as a .trd image: sectors 1 to 16 of 256 bytes on every track,
// side by side, up to the last sector there is; a sector the image lacks
// reads as zeros.
std::vector<u8> trdosImageOf(const SectorDisk& disk);

// The TR-DOS catalogue of the disk, of `kind` (InputKind::FdiImage), with the
// image's own warnings (and why it stopped early) after the reader's.
Catalogue trdosCatalogueOf(const SectorDisk& disk, InputKind kind);
