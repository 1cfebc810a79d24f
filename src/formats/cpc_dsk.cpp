#include "formats/cpc_dsk.h"

#include <algorithm>
#include <cstring>

#include "formats/little_endian.h"

namespace {

constexpr std::size_t kInfoSize = 256;
// Only the first eight bytes: writers put different words after them
// ("MV - CPCEMU Disk-File", "EXTENDED CPC DSK File", others).
constexpr char kStandard[] = "MV - CPC";
constexpr char kExtended[] = "EXTENDED";
constexpr char kTrackSignature[] = "Track-Info";
// The sector list of a track information block: 8 bytes each from 0x18.
constexpr std::size_t kSectorListAt = 0x18;
constexpr std::size_t kMaxSectors = (kInfoSize - kSectorListAt) / 8;
constexpr std::size_t kMaxTracks = 204;  // what the disk information block has room for
constexpr unsigned kLargestSizeCode = 6;  // 8K, the largest a controller writes

bool startsWith(std::span<const u8> file, const char* text) {
    const std::size_t n = std::strlen(text);
    return file.size() >= n && std::memcmp(file.data(), text, n) == 0;
}

std::span<const u8> clipped(std::span<const u8> file, std::size_t offset, std::size_t length) {
    if (offset >= file.size()) return {};
    return file.subspan(offset, std::min(length, file.size() - offset));
}

// The sectors of the track block `block` (its declared size, as far as the
// file holds it).
std::vector<DskSector> readTrack(std::span<const u8> block, bool extended) {
    std::vector<DskSector> sectors;
    if (block.size() < kInfoSize || std::memcmp(block.data(), kTrackSignature, std::strlen(kTrackSignature)) != 0)
        return sectors;
    const std::size_t count = std::min<std::size_t>(block[0x15], kMaxSectors);
    std::size_t offset = kInfoSize;
    for (std::size_t i = 0; i < count; ++i) {
        const u8* info = block.data() + kSectorListAt + 8 * i;
        DskSector s{info[0], info[1], info[2], info[3], {}};
        const std::size_t nominal = std::size_t{128} << std::min<unsigned>(info[3], kLargestSizeCode);
        const std::size_t stored = extended ? readU16(info + 6) : nominal;
        // A sector stored several times over (weak sectors) is read once.
        s.bytes = clipped(block, offset, std::min(stored, nominal));
        sectors.push_back(s);
        offset += stored;
    }
    return sectors;
}

}  // namespace

std::vector<const DskSector*> DskImage::sortedSectors(unsigned track, unsigned side) const {
    std::vector<const DskSector*> sorted;
    const std::size_t index = std::size_t{track} * sides + side;
    if (side >= sides || index >= trackList.size()) return sorted;
    for (const DskSector& s : trackList[index]) sorted.push_back(&s);
    std::stable_sort(sorted.begin(), sorted.end(), [](const DskSector* a, const DskSector* b) { return a->id < b->id; });
    return sorted;
}

bool looksLikeDsk(std::span<const u8> file) {
    return startsWith(file, kStandard) || startsWith(file, kExtended);
}

std::optional<DskImage> readDsk(std::span<const u8> file) {
    if (file.size() < kInfoSize || !looksLikeDsk(file)) return std::nullopt;
    const bool extended = startsWith(file, kExtended);
    DskImage image;
    image.sides = std::clamp<unsigned>(file[0x31], 1, 2);
    image.tracks = std::min<std::size_t>(file[0x30], kMaxTracks / image.sides);
    const std::size_t standardSize = readU16(&file[0x32]);
    std::size_t offset = kInfoSize;
    for (std::size_t i = 0; i < std::size_t{image.tracks} * image.sides; ++i) {
        const std::size_t size = extended ? std::size_t{file[0x34 + i]} * 256 : standardSize;
        if (offset + size > file.size() && size > 0) image.cutShort = true;
        image.trackList.push_back(size == 0 ? std::vector<DskSector>{} : readTrack(clipped(file, offset, size), extended));
        offset += size;
    }
    return image;
}
