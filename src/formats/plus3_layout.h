// The +3DOS file system as it lies on a CPCEMU disk image, for reading the
// disk (plus3_disk.cpp) and writing a file back into it (plus3_write.cpp):
// the geometry from the disk layout record or the defaults, the blocks by
// the file system's numbering, and the CP/M directory's entries grouped
// into files.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "formats/cpc_dsk.h"
#include "types.h"

namespace p3fs {

inline constexpr std::size_t kEntrySize = 32;
inline constexpr std::size_t kRecordSize = 128;
// A logical extent: what one directory entry describes at least (CP/M's
// EX and S2 count them, RC counts the records of the last one).
inline constexpr std::size_t kExtentBytes = 16384;
inline constexpr std::size_t kRecordsPerExtent = kExtentBytes / kRecordSize;
inline constexpr u8 kUnused = 0xE5;
inline constexpr u8 kMaxUser = 15;
// The fields of a directory entry.
inline constexpr std::size_t kExAt = 12;      // the logical extent, low 5 bits
inline constexpr std::size_t kS1At = 13;      // CP/M 3: bytes in the last record
inline constexpr std::size_t kS2At = 14;      // the logical extent / 32
inline constexpr std::size_t kRcAt = 15;      // records in the last logical extent
inline constexpr std::size_t kBlocksAt = 16;  // 16 block numbers, or 8 of 16 bits
// The largest directory of the +3's formats has 256 entries; a damaged
// layout record cannot make one of thousands.
inline constexpr std::size_t kMaxDirectoryBytes = 512 * kEntrySize;

// How the disk is laid out, from its layout record or the defaults.
struct Geometry {
    unsigned sides = 1;
    unsigned sidedness = 0;  // 0 one side, 1 sides alternate, 2 successive
    unsigned tracks = 40;
    unsigned sectors = 9;
    std::size_t sectorSize = 512;
    unsigned reservedTracks = 1;
    std::size_t blockSize = 1024;
    unsigned directoryBlocks = 2;
};

// The disk layout record of the first sector when it holds a sane one,
// else the +3's defaults, or the CPC formats' by the first sector's ID.
Geometry geometryOf(const DskImage& image);

// Reads the disk by the file system's numbering: logical sectors from the
// first track, each track's sectors in the order of their IDs.
class Volume {
public:
    Volume(const DskImage& image, const Geometry& g);

    std::size_t blockSize() const { return g_.blockSize; }
    std::size_t sectorSize() const { return g_.sectorSize; }
    std::size_t totalBlocks() const;
    // More than 255 blocks: the directory numbers them in 16 bits, 8 to
    // an entry, rather than 16 of 8 bits.
    bool wide() const { return totalBlocks() > 255; }
    // The bytes one directory entry's blocks hold.
    std::size_t entryBytes() const { return (wide() ? 8 : 16) * g_.blockSize; }

    // The sectors of block `n` in order, each as the image holds it (at
    // most a sector's size; shorter or empty where it is cut short or
    // missing).
    std::vector<std::span<const u8>> blockSectors(std::size_t n) const;
    // Appends block `n` to `out`; false when any of its sectors is missing
    // or short.
    bool readBlock(std::size_t n, std::vector<u8>& out) const;

private:
    std::span<const u8> sector(std::size_t logical) const;

    Geometry g_;
    // Each track's sectors in ID order, tracks as the image numbers them.
    std::vector<std::vector<const DskSector*>> sorted_;
    unsigned sides_ = 1;
};

// The directory's bytes, as far as its blocks are there; `whole` tells
// whether they all were.
struct Directory {
    std::vector<u8> bytes;
    bool whole = true;
};
Directory readDirectory(const Volume& volume, const Geometry& g);

struct DirEntry {
    const u8* raw;
    std::size_t slot;     // its place in the directory
    unsigned extent;      // the logical extent it starts at
    unsigned lastExtent;  // the one its EX and S2 name, whose records RC counts
};

// One file: its entries by name, in extent order.
struct DiskFile {
    u8 user = 0;
    bool deleted = false;
    std::vector<DirEntry> entries;
};

// NAME.EXT of an entry, the attribute bits dropped, the padding too.
std::string fileName(const u8* entry);

// The block numbers of the file's entries in order, the unused (0) left out.
std::vector<std::size_t> blocksOf(const DiskFile& file, bool wide);

// The file's length by its directory: the records up to its last entry's
// last logical extent.
std::size_t directoryLength(const DiskFile& file);

// The directory's files, live ones first, in the order they appear;
// `entryBytes` is what one entry's blocks hold.
std::vector<DiskFile> filesOf(std::span<const u8> directory, std::size_t entryBytes);

}  // namespace p3fs
