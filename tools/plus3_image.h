// What the +3 writes, for the fixtures mkimage builds: +3DOS files (the
// 128-byte header and the file) and CPCEMU disk images of the +3DOS file
// system, whole or made odd on purpose (user numbers, deleted entries,
// CPC data sector IDs, 80 or 40 tracks on two sides, unformatted tracks,
// an extra block behind the last track, blocks past the end of the disk).
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "basic_file.h"

namespace plus3 {

inline void put16(u8* p, unsigned v) {
    p[0] = static_cast<u8>(v & 0xFF);
    p[1] = static_cast<u8>(v >> 8);
}

// The +3DOS type of a TR-DOS style type letter ('B' program, 'N' and 'S'
// arrays, a digit as itself, anything else code).
inline u8 typeOf(u8 letter) {
    if (letter >= '0' && letter <= '9') return static_cast<u8>(letter - '0');
    return letter == 'B' ? 0 : letter == 'N' ? 1 : letter == 'S' ? 2 : 3;
}

// The file with its +3DOS header; `badSum` stores a wrong checksum.
inline std::vector<u8> file(const BasicFile& f, bool badSum) {
    const unsigned length = f.id.length;
    std::vector<u8> out(128, 0);
    std::memcpy(out.data(), "PLUS3DOS\x1A\x01\x00", 11);
    put16(&out[11], (128 + length) & 0xFFFF);
    put16(&out[13], (128 + length) >> 16);
    out[15] = typeOf(f.id.type);
    put16(&out[16], length);
    const bool program = out[15] == 0;
    const bool autostart = program && f.sectors.size() >= length + 4 && f.sectors[length] == 0x80 && f.sectors[length + 1] == 0xAA;
    put16(&out[18], program ? (autostart ? f.sectors[length + 2] | f.sectors[length + 3] << 8 : 0x8000) : 32768);
    put16(&out[20], program ? length : 0);
    u8 sum = 0;
    for (std::size_t i = 0; i < 127; ++i) sum = static_cast<u8>(sum + out[i]);
    out[127] = static_cast<u8>(sum + (badSum ? 1 : 0));
    out.insert(out.end(), f.sectors.begin(), f.sectors.begin() + length);
    return out;
}

struct DiskFile {
    std::string name;  // NAME.EXT
    std::vector<u8> bytes;
    int user = 0;
    bool deleted = false;
    int firstBlock = -1;  // stored instead of the real first block when >= 0
};

struct DiskLayout {
    bool cpcData = false;      // sector IDs C1-C9, no reserved track, no layout record
    bool wide = false;         // 80 tracks on two sides, 2K blocks, 16-bit block numbers
    bool noLayoutRecord = false;       // the first sector holds no disk layout record
    bool unformatted = false;  // an extended image whose unused tracks are unformatted
    bool extraBlock = false;   // 256 more bytes behind the last track
    // 40 tracks on two sides, 2K blocks numbered in 8 bits: an entry's 16
    // blocks hold two logical extents (32K).
    bool doubleSided40 = false;
};

struct Geometry {
    unsigned tracks, sides, reserved, blockSize, dirBlocks;
    u8 firstId;
};

inline Geometry geometryOf(const DiskLayout& l) {
    if (l.wide) return {80, 2, 1, 2048, 4, 1};
    if (l.doubleSided40) return {40, 2, 1, 2048, 2, 1};
    return {40, 1, l.cpcData ? 0u : 1u, 1024, 2, static_cast<u8>(l.cpcData ? 0xC1 : 1)};
}

// The 11 name bytes of a directory entry: NAME padded to 8, EXT to 3.
inline void putName(u8* p, const std::string& name) {
    std::memset(p, ' ', 11);
    const std::size_t dot = name.find('.');
    const std::string base = name.substr(0, dot), ext = dot == std::string::npos ? "" : name.substr(dot + 1);
    std::memcpy(p, base.data(), std::min<std::size_t>(base.size(), 8));
    std::memcpy(p + 8, ext.data(), std::min<std::size_t>(ext.size(), 3));
}

// The logical disk (reserved tracks, then the blocks) as one run of
// 512-byte sectors, tracks in order (sides alternating).
inline std::vector<u8> logicalDisk(const std::vector<DiskFile>& files, const DiskLayout& l, unsigned& usedTracks) {
    const Geometry g = geometryOf(l);
    std::vector<u8> disk(std::size_t{g.tracks} * g.sides * 9 * 512, 0xE5);
    if (!l.cpcData && !l.noLayoutRecord) {
        const bool twoSides = g.sides == 2;
        const u8 layoutRecord[10] = {static_cast<u8>(twoSides ? 3 : 0), static_cast<u8>(twoSides ? 0x81 : 0), static_cast<u8>(g.tracks),
                             9, 2, static_cast<u8>(g.reserved), static_cast<u8>(g.blockSize == 2048 ? 4 : 3),
                             static_cast<u8>(g.dirBlocks), 0x2A, 0x52};
        std::memset(disk.data(), 0, 512);
        std::memcpy(disk.data(), layoutRecord, 10);
    }
    const std::size_t dataStart = std::size_t{g.reserved} * 9 * 512;
    const std::size_t totalBlocks = (std::size_t{g.tracks} * g.sides - g.reserved) * 9 * 512 / g.blockSize;
    const unsigned perEntry = totalBlocks > 255 ? 8 : 16;
    // The records of one entry; EX names its last logical extent, RC
    // counts that extent's records.
    const std::size_t entryRecords = std::size_t{perEntry} * g.blockSize / 128;
    const std::size_t extentsPerEntry = entryRecords / 128;
    unsigned nextBlock = g.dirBlocks;
    std::size_t entry = 0;
    for (const DiskFile& f : files) {
        const std::size_t records = (f.bytes.size() + 127) / 128;
        const std::size_t blocks = (f.bytes.size() + g.blockSize - 1) / g.blockSize;
        std::memcpy(&disk[dataStart + std::size_t{nextBlock} * g.blockSize], f.bytes.data(), f.bytes.size());
        for (std::size_t extent = 0; extent * perEntry < std::max<std::size_t>(blocks, 1); ++extent, ++entry) {
            u8* e = &disk[dataStart + entry * 32];
            std::memset(e, 0, 32);
            e[0] = static_cast<u8>(f.deleted ? 0xE5 : f.user);
            putName(e + 1, f.name);
            const std::size_t inEntry = std::min(records - std::min(records, extent * entryRecords), entryRecords);
            const std::size_t last = extent * extentsPerEntry + (inEntry == 0 ? 0 : (inEntry - 1) / 128);
            e[12] = static_cast<u8>(last & 0x1F);
            e[14] = static_cast<u8>(last >> 5);
            e[15] = static_cast<u8>(inEntry == 0 ? 0 : inEntry - (inEntry - 1) / 128 * 128);
            for (unsigned i = 0; i < perEntry && extent * perEntry + i < blocks; ++i) {
                unsigned block = nextBlock + static_cast<unsigned>(extent * perEntry) + i;
                if (extent == 0 && i == 0 && f.firstBlock >= 0) block = static_cast<unsigned>(f.firstBlock);
                if (perEntry == 8) put16(e + 16 + 2 * i, block);
                else e[16 + i] = static_cast<u8>(block);
            }
        }
        nextBlock += static_cast<unsigned>(blocks);
    }
    usedTracks = static_cast<unsigned>((dataStart + std::size_t{nextBlock} * g.blockSize + 9 * 512 - 1) / (9 * 512));
    return disk;
}

// The CPCEMU image of the files: standard, or extended when unused
// tracks are left unformatted.
inline std::vector<u8> dsk(const std::vector<DiskFile>& files, const DiskLayout& l) {
    const Geometry g = geometryOf(l);
    unsigned usedTracks = 0;
    const std::vector<u8> disk = logicalDisk(files, l, usedTracks);
    const bool extended = l.unformatted;
    std::vector<u8> out(256, 0);
    std::memcpy(out.data(), extended ? "EXTENDED CPC DSK File\r\nDisk-Info\r\n" : "MV - CPCEMU Disk-File\r\nDisk-Info\r\n", 34);
    out[0x30] = static_cast<u8>(g.tracks);
    out[0x31] = static_cast<u8>(g.sides);
    constexpr unsigned kTrackSize = 256 + 9 * 512;
    if (!extended) put16(&out[0x32], kTrackSize);
    for (unsigned t = 0; t < g.tracks * g.sides; ++t) {
        const bool formatted = !extended || t < usedTracks;
        if (extended) out[0x34 + t] = formatted ? kTrackSize / 256 : 0;
        if (!formatted) continue;
        std::vector<u8> info(256, 0);
        std::memcpy(info.data(), "Track-Info\r\n", 12);
        info[0x10] = static_cast<u8>(t / g.sides);
        info[0x11] = static_cast<u8>(t % g.sides);
        info[0x14] = 2;
        info[0x15] = 9;
        info[0x16] = 0x2A;
        info[0x17] = 0xE5;
        for (unsigned s = 0; s < 9; ++s) {
            // Listed interleaved (0, 2, 4, .. 1, 3, ..): a reader must go by the IDs.
            const unsigned id = (s * 2) % 9;
            u8* si = &info[0x18 + 8 * s];
            si[0] = info[0x10];
            si[1] = info[0x11];
            si[2] = static_cast<u8>(g.firstId + id);
            si[3] = 2;
            if (extended) put16(si + 6, 512);
        }
        out.insert(out.end(), info.begin(), info.end());
        for (unsigned s = 0; s < 9; ++s) {
            const unsigned id = (s * 2) % 9;
            const auto at = disk.begin() + static_cast<std::ptrdiff_t>((std::size_t{t} * 9 + id) * 512);
            out.insert(out.end(), at, at + 512);
        }
    }
    if (l.extraBlock) {
        std::vector<u8> extra(256, 0);
        std::memcpy(extra.data(), "Track-Info\r\n", 12);
        out.insert(out.end(), extra.begin(), extra.end());
    }
    return out;
}

}  // namespace plus3
