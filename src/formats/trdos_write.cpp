#include "formats/trdos_write.h"

#include <algorithm>

#include "formats/catalogue.h"
#include "formats/hobeta.h"
#include "formats/little_endian.h"
#include "formats/trdos.h"

namespace {

// The most sectors one catalogue entry can give a file.
constexpr std::size_t kMaxFileSectors = 255;
// Name, type and the two sizes: the HoBeta file identity.
constexpr std::size_t kEntryStart = 9;
constexpr std::size_t kEntryLength = 11;
constexpr std::size_t kDiskSectors = kTrdImageSize / kTrdSectorSize;

ImageWriteResult failed(std::string error) { return ImageWriteResult{{}, std::move(error)}; }

std::string sectorsText(std::size_t n) { return std::to_string(n) + (n == 1 ? " sector" : " sectors"); }

}  // namespace

ImageWriteResult writeIntoTrd(std::span<const u8> image, std::size_t entry, const Program& program) {
    if (!looksLikeTrd(image)) return failed("not a TR-DOS disk image");
    const u8* info = image.data() + kTrdInfoOffset;
    std::size_t count = 0;
    while (count < kTrdMaxEntries && image[count * kTrdEntrySize] != 0) ++count;
    if (entry >= count) return failed("no catalogue entry #" + std::to_string(entry + 1));
    const u8* old = image.data() + entry * kTrdEntrySize;
    const std::string name = shownName(std::span<const u8>(old, 8));
    if (old[0] == 1) return failed(name + " is a deleted file");
    if (old[8] != 'B') return failed(name + " is not a BASIC file");
    // Written back, a program read only in part would pass for a whole one.
    if (program.missing) return failed(name + " was read incomplete: " + describeMissing(*program.missing));

    const std::vector<u8> body = trdosFileOf(program);
    const std::size_t saved = savedBytes(program).size();
    const std::size_t needed = std::max<std::size_t>(1, (body.size() + kTrdSectorSize - 1) / kTrdSectorSize);
    const std::size_t has = old[kTrdEntrySectors];
    const std::size_t first = old[kTrdEntryFirstTrack] * kTrdSectorsPerTrack + old[kTrdEntryFirstSector];
    const std::size_t firstFree = info[kTrdInfoFirstFreeTrack] * kTrdSectorsPerTrack + info[kTrdInfoFirstFreeSector];
    const std::size_t free = readLittleEndian(info + kTrdInfoFreeSectors, 2);
    const bool grows = needed > has;
    if (saved > 0xFFFF || needed > kMaxFileSectors)
        return failed("no room on the disk for " + name + ": a TR-DOS file holds at most " + sectorsText(kMaxFileSectors));
    if (grows && first + has != firstFree)
        return failed("no room on the disk for " + name + ": it needs " + sectorsText(needed) + ", its file has " +
                      std::to_string(has) + " and another file follows it");
    if (grows && (needed - has > free || first + needed > kDiskSectors))
        return failed("no room on the disk for " + name + ": it needs " + sectorsText(needed) + ", its file has " +
                      std::to_string(has) + " and the disk " + std::to_string(free) + " free");

    ImageWriteResult result;
    result.image.assign(image.begin(), image.end());
    std::vector<u8>& out = result.image;
    const std::size_t sectors = std::max(needed, has);
    const std::size_t end = (first + sectors) * kTrdSectorSize;
    if (out.size() < end) out.resize(end, 0);
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(first * kTrdSectorSize),
              out.begin() + static_cast<std::ptrdiff_t>(end), u8{0});
    std::copy(body.begin(), body.end(), out.begin() + static_cast<std::ptrdiff_t>(first * kTrdSectorSize));
    u8* e = out.data() + entry * kTrdEntrySize;
    writeLittleEndian(e + kEntryStart, static_cast<u16>(saved), 2);
    writeLittleEndian(e + kEntryLength, static_cast<u16>(program.basic.size()), 2);
    if (grows) {
        e[kTrdEntrySectors] = static_cast<u8>(needed);
        u8* disk = out.data() + kTrdInfoOffset;
        const std::size_t nextFree = first + needed;
        disk[kTrdInfoFirstFreeSector] = static_cast<u8>(nextFree % kTrdSectorsPerTrack);
        disk[kTrdInfoFirstFreeTrack] = static_cast<u8>(nextFree / kTrdSectorsPerTrack);
        writeLittleEndian(disk + kTrdInfoFreeSectors, static_cast<u16>(free - (needed - has)), 2);
    }
    return result;
}
