#include "formats/trdos_write.h"

#include <algorithm>

#include "base/grouped.h"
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
// Track 0 holds the catalogue and the disk information.
constexpr std::size_t kFirstFileSector = kTrdSectorsPerTrack;

ImageWriteResult failed(std::string error) { return ImageWriteResult{{}, std::move(error)}; }

std::string sectorsText(std::size_t n) { return std::to_string(n) + (n == 1 ? " sector" : " sectors"); }

struct Span {
    std::size_t first = 0;
    std::size_t count = 0;
    bool meets(const Span& o) const { return first < o.first + o.count && o.first < first + count; }
};

Span spanOf(const u8* entry) {
    return {entry[kTrdEntryFirstTrack] * kTrdSectorsPerTrack + entry[kTrdEntryFirstSector], entry[kTrdEntrySectors]};
}

// What else lies in the sectors `own` of entry `entry`: the catalogue's
// track, or another entry (a deleted one too, whose bytes are still there
// to open) that names some of them; empty when nothing does.
std::string sharing(std::span<const u8> image, std::size_t count, std::size_t entry, const Span& own) {
    if (own.first < kFirstFileSector) return "the disk's first track, which holds the catalogue";
    for (std::size_t i = 0; i < count; ++i) {
        const u8* other = image.data() + i * kTrdEntrySize;
        if (i != entry && own.meets(spanOf(other)))
            return shownName(std::span<const u8>(other, 8)) + " (#" + std::to_string(i + 1) + ")";
    }
    return {};
}

// What rewriting entry `entry` puts where: its sectors as they are, the
// sectors it needs, its new bytes, the program they hold.
struct Rewrite {
    std::size_t entry;
    Span own;
    std::size_t needed;
    const std::vector<u8>& body;
    const Program& program;
};

// The image with the file rewritten: its sectors hold `body` (zeros
// behind it), its entry the new sizes; a file that grew also takes the
// free sectors behind it from the disk information.
std::vector<u8> written(std::span<const u8> image, const Rewrite& w) {
    const Program& program = w.program;
    const std::size_t saved = savedBytes(program).size();
    const Span& own = w.own;
    const std::size_t needed = w.needed;
    const std::vector<u8>& body = w.body;
    const u8* info = image.data() + kTrdInfoOffset;
    const std::size_t free = readLittleEndian(info + kTrdInfoFreeSectors, 2);
    std::vector<u8> out(image.begin(), image.end());
    const std::size_t begin = own.first * kTrdSectorSize, end = (own.first + std::max(needed, own.count)) * kTrdSectorSize;
    if (out.size() < end) out.resize(end, 0);
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(begin), out.begin() + static_cast<std::ptrdiff_t>(end), u8{0});
    std::copy(body.begin(), body.end(), out.begin() + static_cast<std::ptrdiff_t>(begin));
    u8* e = out.data() + w.entry * kTrdEntrySize;
    writeLittleEndian(e + kEntryStart, static_cast<u16>(saved), 2);
    writeLittleEndian(e + kEntryLength, static_cast<u16>(program.basic.size()), 2);
    if (needed > own.count) {
        e[kTrdEntrySectors] = static_cast<u8>(needed);
        u8* disk = out.data() + kTrdInfoOffset;
        const std::size_t nextFree = own.first + needed;
        disk[kTrdInfoFirstFreeSector] = static_cast<u8>(nextFree % kTrdSectorsPerTrack);
        disk[kTrdInfoFirstFreeTrack] = static_cast<u8>(nextFree / kTrdSectorsPerTrack);
        writeLittleEndian(disk + kTrdInfoFreeSectors, static_cast<u16>(free - (needed - own.count)), 2);
    }
    return out;
}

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
    const std::size_t oldStart = readLittleEndian(old + kEntryStart, 2), oldLength = readLittleEndian(old + kEntryLength, 2);
    if (oldLength > oldStart)
        return failed(name + "'s catalogue entry gives its BASIC " + groupedNumber(oldLength) +
                      " bytes, more than the program and its variables (" + groupedNumber(oldStart) +
                      "), as protected programs do");

    const std::size_t saved = savedBytes(program).size();
    if (saved > 0xFFFF)
        return failed("the program and its variables take " + groupedNumber(saved) +
                      " bytes; a TR-DOS file holds at most 65,535");
    TailedFile file = withTail(trdosFileOf(program), program.tail);
    if (!file.error.empty()) return failed(std::move(file.error));
    const std::vector<u8>& body = file.bytes;

    const std::size_t needed = std::max<std::size_t>(1, (body.size() + kTrdSectorSize - 1) / kTrdSectorSize);
    const Span own = spanOf(old);
    const std::size_t firstFree = info[kTrdInfoFirstFreeTrack] * kTrdSectorsPerTrack + info[kTrdInfoFirstFreeSector];
    const std::size_t free = readLittleEndian(info + kTrdInfoFreeSectors, 2);
    const bool grows = needed > own.count;
    if (const std::string other = sharing(image, count, entry, own); !other.empty())
        return failed("can't rewrite " + name + ": its sectors are shared with " + other);
    if (needed > kMaxFileSectors)
        return failed("no room on the disk for " + name + ": a TR-DOS file holds at most " + sectorsText(kMaxFileSectors));
    if (grows && own.first + own.count != firstFree)
        return failed("no room on the disk for " + name + ": it needs " + sectorsText(needed) + ", its file has " +
                      std::to_string(own.count) + " and another file follows it");
    if (grows && (needed - own.count > free || own.first + needed > kDiskSectors))
        return failed("no room on the disk for " + name + ": it needs " + sectorsText(needed) + ", its file has " +
                      std::to_string(own.count) + " and the disk " + std::to_string(free) + " free");
    if (const std::string other = sharing(image, count, entry, {own.first, needed}); grows && !other.empty())
        return failed("no room on the disk for " + name + ": it needs " + sectorsText(needed) + " and would reach into " +
                      other);
    return {written(image, Rewrite{entry, own, needed, body, program}), {}};
}
