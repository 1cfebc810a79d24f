#include "formats/plus3_layout.h"

#include <algorithm>
#include <map>

#include "formats/little_endian.h"

namespace p3fs {

namespace {

constexpr u8 kCpcDataFirstId = 0xC1;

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

// A name of printable characters: a deleted entry that once was a file,
// not a never-used one (0xE5 throughout).
bool plausibleName(const u8* entry) {
    for (int i = 1; i <= 11; ++i)
        if (entry[i] == kUnused || (entry[i] & 0x7F) < 32 || (entry[i] & 0x7F) == 127) return false;
    return true;
}

}  // namespace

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

Volume::Volume(const DskImage& image, const Geometry& g) : g_(g) {
    for (unsigned t = 0; t < image.tracks; ++t)
        for (unsigned s = 0; s < image.sides; ++s) sorted_.push_back(image.sortedSectors(t, s));
    sides_ = image.sides;
}

std::size_t Volume::totalBlocks() const {
    const std::size_t tracks = std::size_t{g_.tracks} * g_.sides;
    if (tracks <= g_.reservedTracks) return 0;
    return (tracks - g_.reservedTracks) * g_.sectors * g_.sectorSize / g_.blockSize;
}

std::vector<std::span<const u8>> Volume::blockSectors(std::size_t n) const {
    const std::size_t perBlock = g_.blockSize / g_.sectorSize;
    std::vector<std::span<const u8>> sectors;
    for (std::size_t i = 0; i < perBlock; ++i)
        sectors.push_back(sector(std::size_t{g_.reservedTracks} * g_.sectors + n * perBlock + i));
    return sectors;
}

bool Volume::readBlock(std::size_t n, std::vector<u8>& out) const {
    for (const std::span<const u8> s : blockSectors(n)) {
        out.insert(out.end(), s.begin(), s.end());
        if (s.size() < g_.sectorSize) return false;
    }
    return true;
}

std::span<const u8> Volume::sector(std::size_t logical) const {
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

Directory readDirectory(const Volume& volume, const Geometry& g) {
    Directory directory;
    for (std::size_t b = 0; b < g.directoryBlocks && directory.bytes.size() < kMaxDirectoryBytes; ++b)
        if (!volume.readBlock(b, directory.bytes)) {
            directory.whole = false;
            break;
        }
    return directory;
}

std::string fileName(const u8* entry) {
    std::string name, ext;
    for (int i = 1; i <= 8; ++i) name += static_cast<char>(entry[i] & 0x7F);
    for (int i = 9; i <= 11; ++i) ext += static_cast<char>(entry[i] & 0x7F);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    while (!ext.empty() && ext.back() == ' ') ext.pop_back();
    return ext.empty() ? name : name + "." + ext;
}

std::vector<std::size_t> blocksOf(const DiskFile& file, bool wide) {
    std::vector<std::size_t> blocks;
    for (const DirEntry& e : file.entries) {
        for (std::size_t i = 0; i < (wide ? 8u : 16u); ++i) {
            const std::size_t block = wide ? readU16(e.raw + kBlocksAt + 2 * i) : e.raw[kBlocksAt + i];
            if (block != 0) blocks.push_back(block);
        }
    }
    return blocks;
}

std::size_t directoryLength(const DiskFile& file) {
    // An entry may hold several logical extents (2K blocks numbered in 8
    // bits: 32K); its EX and S2 name the last of them, not the first.
    const DirEntry& last = file.entries.back();
    return std::size_t{last.lastExtent} * kExtentBytes + std::size_t{last.raw[kRcAt]} * kRecordSize;
}

std::vector<DiskFile> filesOf(std::span<const u8> directory, std::size_t entryBytes) {
    std::vector<DiskFile> files;
    std::map<std::string, std::size_t> byKey;
    const unsigned extentsPerEntry = static_cast<unsigned>(std::max<std::size_t>(1, entryBytes / kExtentBytes));
    for (std::size_t at = 0; at + kEntrySize <= directory.size(); at += kEntrySize) {
        const u8* raw = directory.data() + at;
        const bool deleted = raw[0] == kUnused;
        if ((raw[0] > kMaxUser && !deleted) || (deleted && !plausibleName(raw))) continue;
        const unsigned logical = (unsigned{raw[kS2At]} & 0x3F) * 32 + (raw[kExAt] & 0x1F);
        const std::string key = std::string(1, static_cast<char>(raw[0])) + fileName(raw);
        const auto [it, added] = byKey.try_emplace(key, files.size());
        if (added) files.push_back({raw[0], deleted, {}});
        // An entry of several extents starts at the first of them.
        files[it->second].entries.push_back({raw, at / kEntrySize, logical / extentsPerEntry * extentsPerEntry, logical});
    }
    for (DiskFile& f : files)
        std::stable_sort(f.entries.begin(), f.entries.end(), [](const DirEntry& a, const DirEntry& b) { return a.extent < b.extent; });
    std::stable_partition(files.begin(), files.end(), [](const DiskFile& f) { return !f.deleted; });
    return files;
}

}  // namespace p3fs
