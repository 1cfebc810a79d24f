#include "formats/fdi.h"

#include <algorithm>
#include <cstring>

#include "formats/little_endian.h"

namespace {

constexpr std::size_t kHeaderSize = 14;
constexpr std::size_t kTrackHeaderSize = 7;   // data offset (4), reserved (2), sector count
constexpr std::size_t kSectorHeaderSize = 7;  // C, H, R, N, flags, data offset (2)
constexpr unsigned kMaxSizeCode = 6;          // 8 KB, the largest a controller writes

struct Geometry {
    unsigned cylinders, heads;
    std::size_t dataOffset, tracksAt;
};

std::optional<Geometry> geometryOf(std::span<const u8> file) {
    if (file.size() < kHeaderSize || std::memcmp(file.data(), "FDI", 3) != 0) return std::nullopt;
    const Geometry g{readU16(&file[4]), readU16(&file[6]), readU16(&file[10]), kHeaderSize + readU16(&file[12])};
    if (g.cylinders == 0 || g.heads < 1 || g.heads > 2 || g.dataOffset > file.size() || g.tracksAt > g.dataOffset)
        return std::nullopt;
    return g;
}

}  // namespace

bool looksLikeFdi(std::span<const u8> file) { return geometryOf(file).has_value(); }

std::optional<SectorDisk> readFdi(std::span<const u8> file) {
    const std::optional<Geometry> g = geometryOf(file);
    if (!g) return std::nullopt;
    SectorDisk disk;
    disk.cylinders = g->cylinders;
    disk.heads = g->heads;
    std::size_t at = g->tracksAt;
    bool cut = false, shortData = false;
    for (unsigned track = 0; track < std::min(g->cylinders, kMaxDiskCylinders) * g->heads && !cut; ++track) {
        if (at + kTrackHeaderSize > g->dataOffset) {
            cut = true;
            break;
        }
        const std::size_t trackData = g->dataOffset + readLittleEndian(&file[at], 4);
        const unsigned count = file[at + 6];
        at += kTrackHeaderSize;
        for (unsigned i = 0; i < count; ++i, at += kSectorHeaderSize) {
            if (at + kSectorHeaderSize > g->dataOffset) {
                cut = true;
                break;
            }
            const u8* h = &file[at];
            DiskSector s{track / g->heads, track % g->heads, h[2], h[3], {}};
            const std::size_t size = std::size_t{128} << std::min<unsigned>(s.sizeCode, kMaxSizeCode);
            const std::size_t offset = trackData + readU16(h + 5);
            if (offset < file.size() && s.sizeCode == kTrdosSizeCode)
                s.data.assign(&file[offset], &file[offset] + std::min(size, file.size() - offset));
            if (offset + size > file.size()) shortData = true;
            disk.sectors.push_back(std::move(s));
        }
    }
    if (cut || shortData) disk.warnings.push_back("image cut short");
    return disk;
}
