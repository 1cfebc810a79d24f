// A +3 disk image as its directory describes it, for the tests that write
// into one: each file's blocks, entries and slots, and where in the image
// its bytes lie.
#pragma once

#include <set>
#include <span>
#include <utility>
#include <vector>

#include "formats/cpc_dsk.h"
#include "formats/plus3_layout.h"

// What the directory says of one file, and where in the image its entries
// and blocks lie.
struct FileOnDisk {
    std::vector<std::size_t> blocks;
    std::vector<std::pair<unsigned, unsigned>> extents;  // per entry: EX + 32 * S2, RC
    std::vector<std::size_t> slots;
    std::vector<u8> s1;  // per entry: CP/M 3's bytes in the last record
};

struct DiskView {
    DskImage disk;
    p3fs::Geometry g;
    p3fs::Volume volume;
    p3fs::Directory directory;
    std::vector<p3fs::DiskFile> files;

    explicit DiskView(const std::vector<u8>& image)
        : disk(readDsk(image).value()),
          g(p3fs::geometryOf(disk)),
          volume(disk, g),
          directory(p3fs::readDirectory(volume, g)),
          files(p3fs::filesOf(directory.bytes, volume.entryBytes())) {}

    FileOnDisk file(std::size_t entry) const {
        FileOnDisk f;
        f.blocks = p3fs::blocksOf(files.at(entry), volume.wide());
        for (const p3fs::DirEntry& e : files[entry].entries) {
            f.extents.emplace_back(e.raw[12] + 32u * e.raw[14], e.raw[15]);
            f.slots.push_back(e.slot);
            f.s1.push_back(e.raw[13]);
        }
        return f;
    }

    // The image offsets of the sectors of `blocks` and of directory slots
    // `slots`.
    std::set<std::size_t> offsets(const std::vector<u8>& image, const std::vector<std::size_t>& blocks,
                                  const std::set<std::size_t>& slots) const {
        std::set<std::size_t> at;
        const auto add = [&](std::span<const u8> bytes) {
            for (std::size_t i = 0; i < bytes.size(); ++i) at.insert(static_cast<std::size_t>(bytes.data() - image.data()) + i);
        };
        for (const std::size_t b : blocks)
            for (const std::span<const u8> s : volume.blockSectors(b)) add(s);
        for (const std::size_t slot : slots)
            for (std::size_t i = 0; i < p3fs::kEntrySize; ++i) at.insert(slotAt(image, slot) + i);
        return at;
    }

    // The image offset of directory slot `slot`.
    std::size_t slotAt(const std::vector<u8>& image, std::size_t slot) const {
        const std::size_t inDirectory = slot * p3fs::kEntrySize;
        const std::size_t inBlock = inDirectory % volume.blockSize();
        const std::span<const u8> s = volume.blockSectors(inDirectory / volume.blockSize())[inBlock / volume.sectorSize()];
        return static_cast<std::size_t>(s.data() - image.data()) + inBlock % volume.sectorSize();
    }
};
