#include "formats/mgt.h"

#include <algorithm>
#include <vector>

#include "formats/short_header.h"

namespace {

constexpr std::size_t kSectorSize = 512;
constexpr std::size_t kSectorsPerTrack = 10;
constexpr unsigned kCylinders = 80;
constexpr std::size_t kEntrySize = 256;
constexpr std::size_t kEntries = 80;
constexpr std::size_t kDataPerSector = 510;
constexpr unsigned kMaxType = 11;
constexpr u8 kTypeMask = 0x3F;  // bits 6 and 7 mark hidden and protected files
constexpr unsigned kMaxSectors = kCylinders * 2 * kSectorsPerTrack;
constexpr unsigned kDirectoryTracks = 4;

// What the +D calls each type: 1 to 4 are the tape's four.
constexpr const char* kTypeNames[] = {"",          "",        "",         "",         "",
                                      "48K snapshot", "microdrive file", "SCREEN$", "special",
                                      "128K snapshot", "opentype file", "execute file"};

// Where a sector is in the image: side 1 has its tracks numbered from 128.
std::optional<std::size_t> sectorOffset(u8 track, u8 sector) {
    const unsigned cylinder = track & 0x7F, side = track >> 7;
    if (cylinder >= kCylinders || sector < 1 || sector > kSectorsPerTrack) return std::nullopt;
    return ((cylinder * 2 + side) * kSectorsPerTrack + sector - 1) * kSectorSize;
}

unsigned sectorCount(const u8* entry) { return entry[11] << 8 | entry[12]; }

bool validEntry(const u8* entry) {
    const unsigned type = entry[0] & kTypeMask;
    if (type == 0) return true;
    const unsigned count = sectorCount(entry);
    return type <= kMaxType && count > 0 && count <= kMaxSectors && sectorOffset(entry[13], entry[14]).has_value() &&
           (entry[13] & 0x7F) >= kDirectoryTracks;
}

// The file's bytes following the chain from its first sector, as far as
// the image holds them; `cut` when it ends early.
std::vector<u8> chainOf(std::span<const u8> image, const u8* entry, bool& cut) {
    std::vector<u8> data;
    u8 track = entry[13], sector = entry[14];
    for (unsigned n = sectorCount(entry); n > 0; --n) {
        const std::optional<std::size_t> at = sectorOffset(track, sector);
        if (!at || *at + kSectorSize > image.size()) {
            cut = true;
            break;
        }
        const u8* s = &image[*at];
        data.insert(data.end(), s, s + kDataPerSector);
        track = s[kDataPerSector];
        sector = s[kDataPerSector + 1];
    }
    return data;
}

CatalogueEntry fileEntry(std::span<const u8> image, const u8* entry) {
    bool cut = false;
    const std::vector<u8> data = chainOf(image, entry, cut);
    const unsigned type = entry[0] & kTypeMask;
    const std::span<const u8, kShortNameSize> name(entry + 1, kShortNameSize);
    CatalogueEntry e;
    if (type >= 1 && type <= 4 && data.size() >= kShortHeaderSize) {
        const auto header = tapeHeaderOf(std::span<const u8, kShortHeaderSize>(data.data(), kShortHeaderSize), name);
        e = spectrumFileEntry(header, std::span<const u8>(data).subspan(kShortHeaderSize));
        if (data.size() - kShortHeaderSize < e.totalSize) cut = true;
    } else {
        e.name = shownName(name);
        e.totalSize = static_cast<unsigned>(sectorCount(entry) * kDataPerSector);
        e.note = kTypeNames[type];
    }
    if (cut) e.note = data.empty() ? "no data in the file" : "data cut short";
    return e;
}

}  // namespace

bool looksLikeMgt(std::span<const u8> image) {
    if (image.size() != kMgtImageSize) return false;
    bool used = false;
    for (std::size_t i = 0; i < kEntries; ++i) {
        const u8* entry = &image[*sectorOffset(static_cast<u8>(i / 20), static_cast<u8>(i / 2 % 10 + 1)) + i % 2 * kEntrySize];
        if (!validEntry(entry)) return false;
        used = used || (entry[0] & kTypeMask) != 0;
    }
    return used;
}

std::optional<Catalogue> readMgt(std::span<const u8> image) {
    Catalogue catalogue;
    catalogue.format = "+D/DISCiPLE disk";
    std::size_t invalid = 0;
    for (std::size_t i = 0; i < kEntries; ++i) {
        const std::optional<std::size_t> at = sectorOffset(static_cast<u8>(i / 20), static_cast<u8>(i / 2 % 10 + 1));
        const std::size_t offset = *at + i % 2 * kEntrySize;
        if (offset + kEntrySize > image.size()) break;
        const u8* entry = &image[offset];
        if (!validEntry(entry))
            ++invalid;
        else if ((entry[0] & kTypeMask) != 0)
            catalogue.entries.push_back(fileEntry(image, entry));
    }
    // A directory of more nonsense than files is none (a disk of raw blocks).
    if (catalogue.entries.empty() || invalid > catalogue.entries.size()) return std::nullopt;
    if (invalid > 0) catalogue.warnings.push_back("damaged directory entries left out");
    if (image.size() < kMgtImageSize) catalogue.warnings.push_back("image cut short");
    return catalogue;
}
