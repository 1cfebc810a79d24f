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

constexpr std::size_t kHeaderCopy = 211;  // where an entry repeats the file's 9-byte header

// The image and the order of its tracks: a cylinder at a time (the .mgt
// files of the emulators), or all of side 0 before side 1 (some tools'
// plain .img dumps).
struct Disk {
    std::span<const u8> image;
    bool sideBySide = false;
};

// Where a sector is in the image: side 1 has its tracks numbered from 128.
std::optional<std::size_t> sectorOffset(const Disk& disk, u8 track, u8 sector) {
    const unsigned cylinder = track & 0x7F, side = track >> 7;
    if (cylinder >= kCylinders || sector < 1 || sector > kSectorsPerTrack) return std::nullopt;
    const unsigned index = disk.sideBySide ? side * kCylinders + cylinder : cylinder * 2 + side;
    return (index * kSectorsPerTrack + sector - 1) * kSectorSize;
}

unsigned sectorCount(const u8* entry) { return entry[11] << 8 | entry[12]; }

bool validEntry(const u8* entry) {
    const unsigned type = entry[0] & kTypeMask;
    if (type == 0) return true;
    const unsigned count = sectorCount(entry);
    return type <= kMaxType && count > 0 && count <= kMaxSectors && (entry[13] & 0x7F) < kCylinders &&
           entry[14] >= 1 && entry[14] <= kSectorsPerTrack && (entry[13] & 0x7F) >= kDirectoryTracks;
}

// The file's bytes following the chain from its first sector, as far as
// the image holds them; `cut` when it ends early.
std::vector<u8> chainOf(const Disk& disk, const u8* entry, bool& cut) {
    std::vector<u8> data;
    u8 track = entry[13], sector = entry[14];
    for (unsigned n = sectorCount(entry); n > 0; --n) {
        const std::optional<std::size_t> at = sectorOffset(disk, track, sector);
        if (!at || *at + kSectorSize > disk.image.size()) {
            cut = true;
            break;
        }
        const u8* s = &disk.image[*at];
        data.insert(data.end(), s, s + kDataPerSector);
        track = s[kDataPerSector];
        sector = s[kDataPerSector + 1];
    }
    return data;
}

CatalogueEntry fileEntry(const Disk& disk, const u8* entry) {
    bool cut = false;
    const std::vector<u8> data = chainOf(disk, entry, cut);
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
    if (cut) {
        e.note = data.empty() ? "no data in the file" : "data cut short";
        if (!e.missing) e.missing = bytesMissing(data.size(), sectorCount(entry) * kDataPerSector);
        e.program.missing = e.missing;
    }
    return e;
}

// The entry in directory slot `i`, or null where the image ends before it.
const u8* slot(const Disk& disk, std::size_t i) {
    const std::size_t offset =
        *sectorOffset(disk, static_cast<u8>(i / 20), static_cast<u8>(i / 2 % 10 + 1)) + i % 2 * kEntrySize;
    return offset + kEntrySize <= disk.image.size() ? &disk.image[offset] : nullptr;
}

// DOS fills the directory from its first slot, so the entries before the
// first free one say whether this is a directory at all: mostly sound ones
// there, and at least one. Slots further on may hold leftovers of an
// unformatted disk, which are passed over.
bool directoryLooksReal(const Disk& disk) {
    std::size_t valid = 0, invalid = 0;
    for (std::size_t i = 0; i < kEntries; ++i) {
        const u8* entry = slot(disk, i);
        if (entry == nullptr || (entry[0] & kTypeMask) == 0) break;
        ++(validEntry(entry) ? valid : invalid);
    }
    return valid > 0 && invalid <= valid;
}

// Whether the first program's data starts, in this order of tracks, with
// the header its directory entry repeats.
bool headerCopyMatches(const Disk& disk) {
    const u8* entry = slot(disk, 0);
    const unsigned type = entry[0] & kTypeMask;
    if (type < 1 || type > 4 || !validEntry(entry)) return false;
    const std::optional<std::size_t> at = sectorOffset(disk, entry[13], entry[14]);
    return at && *at + kShortHeaderSize <= disk.image.size() &&
           std::equal(entry + kHeaderCopy, entry + kHeaderCopy + kShortHeaderSize, &disk.image[*at]);
}

// The image in the order of tracks its directory and first file agree
// with; a cylinder at a time unless only the other order makes sense.
Disk diskOf(std::span<const u8> image) {
    const Disk cylinders{image, false}, sides{image, true};
    if (image.size() == kMgtImageSize && !headerCopyMatches(cylinders) && headerCopyMatches(sides) &&
        directoryLooksReal(sides))
        return sides;
    return cylinders;
}

}  // namespace

bool looksLikeMgt(std::span<const u8> image) {
    return image.size() == kMgtImageSize && directoryLooksReal(diskOf(image));
}

std::optional<Catalogue> readMgt(std::span<const u8> image) {
    const Disk disk = diskOf(image);
    if (!directoryLooksReal(disk)) return std::nullopt;
    Catalogue catalogue;
    catalogue.setKind(InputKind::PlusD);
    std::size_t invalid = 0;
    for (std::size_t i = 0; i < kEntries; ++i) {
        const u8* entry = slot(disk, i);
        if (entry == nullptr) break;
        if (!validEntry(entry))
            ++invalid;
        else if ((entry[0] & kTypeMask) != 0)
            catalogue.entries.push_back(fileEntry(disk, entry));
    }
    if (invalid > 0) catalogue.warnings.push_back("damaged directory entries left out");
    if (image.size() < kMgtImageSize) catalogue.warnings.push_back("image cut short");
    return catalogue;
}
