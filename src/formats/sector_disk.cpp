#include "formats/sector_disk.h"

#include <algorithm>

#include "formats/trdos.h"

namespace {

constexpr unsigned kInfoSector = 9;     // the disk information, track 0

const DiskSector* findSector(const SectorDisk& disk, unsigned cylinder, unsigned head, unsigned number) {
    for (const DiskSector& s : disk.sectors)
        if (s.cylinder == cylinder && s.head == head && s.number == number && s.sizeCode == kTrdosSizeCode) return &s;
    return nullptr;
}

}  // namespace

std::optional<std::string> whyNotTrdos(const SectorDisk& disk) {
    if (findSector(disk, 0, 0, kInfoSector) != nullptr) return std::nullopt;
    const bool onFirstTrack = std::any_of(disk.sectors.begin(), disk.sectors.end(),
                                          [](const DiskSector& s) { return s.cylinder == 0 && s.head == 0; });
    if (!onFirstTrack) return disk.unreadable.empty() ? "has no sectors on its first track" : "has " + disk.unreadable;
    // Sectors but no catalogue: the disk of another DOS (PQ-DOS, CP/M, ...),
    // or a protection's first track of one large sector; either way no
    // TR-DOS files.
    return "has no TR-DOS catalogue: another DOS or copy-protected";
}

std::vector<u8> trdosImageOf(const SectorDisk& disk) {
    const unsigned heads = std::clamp(disk.heads, 1u, 2u);
    const unsigned cylinders = std::min(disk.cylinders, kMaxDiskCylinders);
    const auto usable = [&](const DiskSector& s) {
        return s.sizeCode == kTrdosSizeCode && s.number >= 1 && s.number <= kTrdSectorsPerTrack && s.cylinder < cylinders &&
               s.head < heads;
    };
    const auto offsetOf = [&](const DiskSector& s) {
        const std::size_t track = static_cast<std::size_t>(s.cylinder) * heads + s.head;
        return (track * kTrdSectorsPerTrack + s.number - 1) * kTrdSectorSize;
    };
    // As far as the last sector there is: the tracks after it would be zeros.
    std::size_t end = 0;
    for (const DiskSector& s : disk.sectors)
        if (usable(s)) end = std::max(end, offsetOf(s) + kTrdSectorSize);
    std::vector<u8> image(end, 0);
    for (const DiskSector& s : disk.sectors)
        if (usable(s)) std::copy_n(s.data.begin(), std::min<std::size_t>(s.data.size(), kTrdSectorSize), image.begin() + offsetOf(s));
    return image;
}

Catalogue trdosCatalogueOf(const SectorDisk& disk, InputKind kind) {
    Catalogue catalogue = readTrd(trdosImageOf(disk));
    catalogue.setKind(kind);
    catalogue.warnings.insert(catalogue.warnings.end(), disk.warnings.begin(), disk.warnings.end());
    if (!disk.unreadable.empty()) catalogue.warnings.push_back(disk.unreadable);
    return catalogue;
}
