#include "formats/plus3_disk.h"

#include <algorithm>
#include <map>
#include <set>
#include <string>

#include "formats/plus3dos.h"
#include "formats/little_endian.h"

namespace {

constexpr std::size_t kEntrySize = 32;
constexpr std::size_t kRecordSize = 128;
constexpr std::size_t kExtentBytes = 16384;
constexpr u8 kUnused = 0xE5;
constexpr u8 kMaxUser = 15;
constexpr u8 kCpcDataFirstId = 0xC1;
// A file's bytes are gathered up to this many (the most a +3DOS header
// can describe, with the header).
constexpr std::size_t kMaxFileBytes = 65535 + 128;
// The largest directory of the +3's formats has 256 entries; a damaged
// layout record cannot make one of thousands.
constexpr std::size_t kMaxDirectoryBytes = 512 * kEntrySize;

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

// The disk layout record of the first sector when it holds a sane one.
std::optional<Geometry> specified(std::span<const u8> s) {
    if (s.size() < 10 || s[0] > 3) return std::nullopt;
    if (s[0] == 1 || s[0] == 2) return std::nullopt;  // CPC formats: fixed layouts, no layout record
    Geometry g;
    g.sidedness = s[1] & 3;
    g.sides = g.sidedness == 0 ? 1 : 2;
    g.tracks = s[2];
    g.sectors = s[3];
    g.sectorSize = std::size_t{128} << std::min<unsigned>(s[4], 4);
    g.reservedTracks = s[5];
    g.blockSize = std::size_t{128} << std::min<unsigned>(s[6], 7);
    g.directoryBlocks = s[7];
    const bool sane = g.sidedness < 3 && g.tracks >= 1 && g.tracks <= 100 && g.sectors >= 1 && g.sectors <= 18 &&
                      s[4] <= 4 && s[6] >= 1 && s[6] <= 7 && g.directoryBlocks >= 1 && g.directoryBlocks <= 16 &&
                      g.reservedTracks <= 4 && g.blockSize >= g.sectorSize;
    return sane ? std::optional<Geometry>(g) : std::nullopt;
}

Geometry geometryOf(const DskImage& image) {
    const std::vector<const DskSector*> first = image.sortedSectors(0, 0);
    if (!first.empty()) {
        if (const std::optional<Geometry> g = specified(first[0]->bytes)) return *g;
    }
    Geometry g;
    g.tracks = image.tracks;
    g.sides = image.sides;
    g.sidedness = image.sides == 2 ? 1 : 0;
    if (!first.empty()) {
        g.sectors = static_cast<unsigned>(first.size());
        if (first[0]->id == kCpcDataFirstId) g.reservedTracks = 0;
        else if (first[0]->id == 0x41) g.reservedTracks = 2;  // the CPC system format
    }
    return g;
}

// Reads the disk by the file system's numbering: logical sectors from the
// first track, each track's sectors in the order of their IDs.
class Volume {
public:
    Volume(const DskImage& image, const Geometry& g) : g_(g) {
        for (unsigned t = 0; t < image.tracks; ++t)
            for (unsigned s = 0; s < image.sides; ++s) sorted_.push_back(image.sortedSectors(t, s));
        sides_ = image.sides;
    }

    std::size_t blockSize() const { return g_.blockSize; }

    std::size_t totalBlocks() const {
        const std::size_t tracks = std::size_t{g_.tracks} * g_.sides;
        if (tracks <= g_.reservedTracks) return 0;
        return (tracks - g_.reservedTracks) * g_.sectors * g_.sectorSize / g_.blockSize;
    }

    // Appends block `n` to `out`; false when any of its sectors is missing
    // or short.
    bool readBlock(std::size_t n, std::vector<u8>& out) const {
        const std::size_t perBlock = g_.blockSize / g_.sectorSize;
        for (std::size_t i = 0; i < perBlock; ++i) {
            const std::span<const u8> s = sector(std::size_t{g_.reservedTracks} * g_.sectors + n * perBlock + i);
            out.insert(out.end(), s.begin(), s.end());
            if (s.size() < g_.sectorSize) return false;
        }
        return true;
    }

private:
    std::span<const u8> sector(std::size_t logical) const {
        const std::size_t track = logical / g_.sectors;
        const std::size_t index = logical % g_.sectors;
        unsigned cylinder = static_cast<unsigned>(track), head = 0;
        if (g_.sidedness == 1) {
            cylinder = static_cast<unsigned>(track / 2);
            head = static_cast<unsigned>(track % 2);
        } else if (g_.sidedness == 2 && track >= g_.tracks) {
            cylinder = static_cast<unsigned>(track - g_.tracks);
            head = 1;
        }
        const std::size_t at = std::size_t{cylinder} * sides_ + head;
        if (head >= sides_ || at >= sorted_.size()) return {};
        const std::vector<const DskSector*>& sectors = sorted_[at];
        if (index >= sectors.size()) return {};
        return sectors[index]->bytes.first(std::min(sectors[index]->bytes.size(), g_.sectorSize));
    }

    Geometry g_;
    // Each track's sectors in ID order, tracks as the image numbers them.
    std::vector<std::vector<const DskSector*>> sorted_;
    unsigned sides_ = 1;
};

struct DirEntry {
    const u8* raw;
    unsigned extent;  // the logical extent it starts at
};

// One file: its entries by name, in extent order.
struct DiskFile {
    u8 user = 0;
    bool deleted = false;
    std::vector<DirEntry> entries;
};

std::string fileName(const u8* entry) {
    std::string name, ext;
    for (int i = 1; i <= 8; ++i) name += static_cast<char>(entry[i] & 0x7F);
    for (int i = 9; i <= 11; ++i) ext += static_cast<char>(entry[i] & 0x7F);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    while (!ext.empty() && ext.back() == ' ') ext.pop_back();
    return ext.empty() ? name : name + "." + ext;
}

// A name of printable characters: a deleted entry that once was a file,
// not a never-used one (0xE5 throughout).
bool plausibleName(const u8* entry) {
    for (int i = 1; i <= 11; ++i)
        if (entry[i] == kUnused || (entry[i] & 0x7F) < 32 || (entry[i] & 0x7F) == 127) return false;
    return true;
}

std::vector<std::size_t> blocksOf(const DiskFile& file, bool wide) {
    std::vector<std::size_t> blocks;
    for (const DirEntry& e : file.entries) {
        for (std::size_t i = 0; i < (wide ? 8u : 16u); ++i) {
            const std::size_t block = wide ? readU16(e.raw + 16 + 2 * i) : e.raw[16 + i];
            if (block != 0) blocks.push_back(block);
        }
    }
    return blocks;
}

// The file's length by its directory: the records of its last extent.
std::size_t directoryLength(const DiskFile& file) {
    const DirEntry& last = file.entries.back();
    return std::size_t{last.extent} * kExtentBytes + std::size_t{last.raw[15]} * kRecordSize;
}

struct Gathered {
    std::vector<u8> bytes;
    std::string note;
};

// `budget`: the bytes all files may still take. A sound disk's files take
// each block once (deleted ones perhaps once more); a damaged directory
// whose entries all name the same blocks cannot make thousands of copies.
Gathered gather(const DiskFile& file, const Volume& volume, bool wide, std::size_t& budget) {
    Gathered g;
    const std::size_t length = std::min(directoryLength(file), kMaxFileBytes);
    for (const std::size_t block : blocksOf(file, wide)) {
        if (g.bytes.size() >= length) break;
        if (budget < volume.blockSize()) {
            g.note = "data cut short";
            break;
        }
        budget -= volume.blockSize();
        if (block >= volume.totalBlocks()) {
            g.note = "extent past the end of the disk";
            break;
        }
        if (!volume.readBlock(block, g.bytes)) {
            g.note = "data cut short";
            break;
        }
    }
    if (g.bytes.size() > length) g.bytes.resize(length);
    if (file.entries.front().extent != 0 && g.note.empty()) g.note = "first extent missing";
    return g;
}

CatalogueEntry entryFor(const DiskFile& file, const Volume& volume, bool wide, bool blocksTaken, std::size_t& budget) {
    const std::string name = fileName(file.entries.front().raw);
    const std::span<const u8> nameBytes(reinterpret_cast<const u8*>(name.data()), name.size());
    Gathered data = blocksTaken ? Gathered{} : gather(file, volume, wide, budget);
    CatalogueEntry e;
    if (blocksTaken) {
        e.name = shownName(name);
        e.note = "its blocks belong to another file now";
    } else if (hasPlus3Signature(data.bytes) && data.bytes.size() >= kPlus3HeaderSize) {
        e = plus3Entry(data.bytes, shownName(name), nameBytes);
        if (!plus3ChecksumOk(data.bytes)) e.note += (e.note.empty() ? "" : "; ") + std::string("wrong header checksum");
    } else {
        e.name = shownName(name);
        e.type = '-';
        e.totalSize = static_cast<unsigned>(data.bytes.size());
        e.note = "no +3DOS header";
    }
    e.deleted = file.deleted;
    if (file.user != 0 && !file.deleted) e.note = "user " + std::to_string(file.user) + (e.note.empty() ? "" : "; " + e.note);
    if (!data.note.empty() && !blocksTaken) {
        e.note += (e.note.empty() ? "" : "; ") + data.note;
        // What the blocks lack says more than a count of the bytes read.
        e.missing = MissingData{.have = data.bytes.size(), .other = data.note};
        e.program.missing = e.missing;
    }
    return e;
}

// The directory's files, live ones first, in the order they appear.
std::vector<DiskFile> filesOf(std::span<const u8> directory, std::size_t blocksPerEntryBytes) {
    std::vector<DiskFile> files;
    std::map<std::string, std::size_t> byKey;
    const unsigned extentsPerEntry = static_cast<unsigned>(std::max<std::size_t>(1, blocksPerEntryBytes / kExtentBytes));
    for (std::size_t at = 0; at + kEntrySize <= directory.size(); at += kEntrySize) {
        const u8* raw = directory.data() + at;
        const bool deleted = raw[0] == kUnused;
        if ((raw[0] > kMaxUser && !deleted) || (deleted && !plausibleName(raw))) continue;
        const unsigned logical = (unsigned{raw[14]} & 0x3F) * 32 + (raw[12] & 0x1F);
        const std::string key = std::string(1, static_cast<char>(raw[0])) + fileName(raw);
        const auto [it, added] = byKey.try_emplace(key, files.size());
        if (added) files.push_back({raw[0], deleted, {}});
        // An entry of several extents starts at the first of them.
        files[it->second].entries.push_back({raw, logical / extentsPerEntry * extentsPerEntry});
    }
    for (DiskFile& f : files)
        std::stable_sort(f.entries.begin(), f.entries.end(), [](const DirEntry& a, const DirEntry& b) { return a.extent < b.extent; });
    std::stable_partition(files.begin(), files.end(), [](const DiskFile& f) { return !f.deleted; });
    return files;
}

}  // namespace

Catalogue readPlus3Disk(const DskImage& image) {
    Catalogue catalogue;
    catalogue.format = "+3 disk";
    const Geometry g = geometryOf(image);
    const Volume volume(image, g);
    const bool wide = volume.totalBlocks() > 255;
    std::vector<u8> directory;
    for (std::size_t b = 0; b < g.directoryBlocks && directory.size() < kMaxDirectoryBytes; ++b)
        if (!volume.readBlock(b, directory)) {
            catalogue.warnings.push_back("directory cut short");
            break;
        }
    const std::vector<DiskFile> files = filesOf(directory, (wide ? 8 : 16) * g.blockSize);
    std::set<std::size_t> used;
    for (const DiskFile& f : files)
        if (!f.deleted)
            for (const std::size_t b : blocksOf(f, wide)) used.insert(b);
    std::size_t budget = 2 * volume.totalBlocks() * g.blockSize;
    for (const DiskFile& f : files) {
        const std::vector<std::size_t> blocks = f.deleted ? blocksOf(f, wide) : std::vector<std::size_t>();
        const bool taken = std::any_of(blocks.begin(), blocks.end(), [&](std::size_t b) { return used.count(b) != 0; });
        catalogue.entries.push_back(entryFor(f, volume, wide, taken, budget));
    }
    if (image.cutShort) catalogue.warnings.push_back("image cut short");
    return catalogue;
}
