#include "formats/plus3_write.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "base/grouped.h"
#include "formats/catalogue.h"
#include "formats/cpc_dsk.h"
#include "formats/little_endian.h"
#include "formats/plus3_disk.h"
#include "formats/plus3_layout.h"
#include "formats/plus3dos.h"

using namespace p3fs;

namespace {

constexpr u8 kEndOfFile = 0x1A;
// The most a +3DOS header's data length can say.
constexpr std::size_t kMaxData = 0xFFFF;

ImageWriteResult failed(std::string error) { return ImageWriteResult{{}, std::move(error)}; }

std::string counted(std::size_t n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

// Where the disk's bytes lie in the image file: sectors are spans into it.
class Placement {
public:
    Placement(std::span<const u8> image, const Volume& volume) : image_(image), volume_(volume) {}

    // The file offsets of block `n`'s sectors; nothing when one is missing
    // or cut short.
    std::optional<std::vector<std::size_t>> blockSectors(std::size_t n) const {
        std::vector<std::size_t> offsets;
        for (const std::span<const u8> s : volume_.blockSectors(n)) {
            if (s.size() < volume_.sectorSize()) return std::nullopt;
            offsets.push_back(static_cast<std::size_t>(s.data() - image_.data()));
        }
        return offsets;
    }

    // The file offset of directory slot `slot` (the directory was read
    // whole, so its sectors are there).
    std::size_t slotAt(std::size_t slot) const {
        const std::size_t at = slot * kEntrySize;
        const std::vector<std::span<const u8>> sectors = volume_.blockSectors(at / volume_.blockSize());
        const std::size_t inBlock = at % volume_.blockSize();
        const std::span<const u8> s = sectors[inBlock / volume_.sectorSize()];
        return static_cast<std::size_t>(s.data() - image_.data()) + inBlock % volume_.sectorSize();
    }

    const Volume& volume() const { return volume_; }

private:
    std::span<const u8> image_;
    const Volume& volume_;
};

// The disk as its file system lays it out: what every step of a rewrite
// looks at.
struct Layout {
    const Geometry& g;
    const Volume& volume;
    const Directory& directory;
    const std::vector<DiskFile>& files;
};

// The blocks the directory and the live files take.
std::vector<bool> takenBlocks(const Layout& disk) {
    const Volume& volume = disk.volume;
    const Geometry& g = disk.g;
    const std::vector<DiskFile>& files = disk.files;
    std::vector<bool> taken(volume.totalBlocks(), false);
    for (std::size_t b = 0; b < g.directoryBlocks && b < taken.size(); ++b) taken[b] = true;
    for (const DiskFile& f : files)
        if (!f.deleted)
            for (const std::size_t b : blocksOf(f, volume.wide()))
                if (b < taken.size()) taken[b] = true;
    return taken;
}

// Why the file's own blocks cannot be written over, if they cannot: one
// past the disk's end or in the directory, or one another live file (or
// the file itself, twice) names too.
std::string blocksTrouble(const Layout& disk, std::size_t entry) {
    const std::vector<DiskFile>& files = disk.files;
    const Volume& volume = disk.volume;
    const Geometry& g = disk.g;
    const std::vector<std::size_t> own = blocksOf(files[entry], volume.wide());
    std::vector<std::size_t> others;
    for (std::size_t i = 0; i < files.size(); ++i)
        if (i != entry && !files[i].deleted)
            for (const std::size_t b : blocksOf(files[i], volume.wide())) others.push_back(b);
    std::sort(others.begin(), others.end());
    std::set<std::size_t> seen;
    for (const std::size_t b : own) {
        if (b < g.directoryBlocks || b >= volume.totalBlocks())
            return "its directory entries name block " + std::to_string(b) + ", which is no data block of the disk";
        if (std::binary_search(others.begin(), others.end(), b))
            return "its block " + std::to_string(b) + " belongs to another file too";
        if (!seen.insert(b).second) return "its directory entries name block " + std::to_string(b) + " twice";
    }
    return {};
}

// Entry `index` of a file of `size` bytes whose entries hold `entryBytes`
// each: the logical extent EX and S2 name (the last it reaches into) and
// RC, the records in that extent.
struct ExtentFields {
    std::size_t lastExtent;
    u8 records;
};

ExtentFields extentFields(std::size_t index, std::size_t size, std::size_t entryBytes) {
    const std::size_t recordsPerEntry = entryBytes / kRecordSize;
    const std::size_t records = (size + kRecordSize - 1) / kRecordSize;
    const std::size_t before = std::min(records, index * recordsPerEntry);
    const std::size_t in = std::min(records - before, recordsPerEntry);
    const std::size_t first = index * (entryBytes / kExtentBytes);
    if (in == 0) return {first, 0};
    const std::size_t full = (in - 1) / kRecordsPerExtent;
    return {first + full, static_cast<u8>(in - full * kRecordsPerExtent)};
}

// The file's first `length` bytes by its blocks in order; nothing when a
// sector of them is missing or cut short, or they hold less.
std::optional<std::vector<u8>> fileBytes(const Volume& volume, const std::vector<std::size_t>& blocks,
                                         std::size_t length) {
    std::vector<u8> bytes;
    for (const std::size_t b : blocks) {
        if (bytes.size() >= length) break;
        if (!volume.readBlock(b, bytes)) return std::nullopt;
    }
    if (bytes.size() < length) return std::nullopt;
    bytes.resize(length);
    return bytes;
}

// `data` written over the blocks' sectors (their offsets in the image)
// from the start; what lies behind it in the last sector stays.
void putData(std::vector<u8>& out, const std::vector<std::vector<std::size_t>>& sectors, std::span<const u8> data,
             std::size_t sectorSize) {
    std::size_t at = 0;
    for (const std::vector<std::size_t>& block : sectors)
        for (const std::size_t offset : block) {
            if (at >= data.size()) return;
            const std::size_t n = std::min(sectorSize, data.size() - at);
            std::copy_n(data.begin() + static_cast<std::ptrdiff_t>(at), n, out.begin() + static_cast<std::ptrdiff_t>(offset));
            at += n;
        }
}

// Where the rewritten file goes: its blocks and directory slots, in order.
struct Allocation {
    std::vector<std::size_t> blocks, slots;
    std::string error;
};

// The file's own blocks in order as far as it needs them, then free ones
// lowest first; its own slots, then unused ones.
Allocation allocate(const Layout& disk, std::size_t entry, std::size_t needed, const std::string& name) {
    const Volume& volume = disk.volume;
    const Directory& directory = disk.directory;
    const DiskFile& file = disk.files[entry];
    const std::vector<std::size_t> old = blocksOf(file, volume.wide());
    Allocation a;
    a.blocks.assign(old.begin(), old.begin() + static_cast<std::ptrdiff_t>(std::min(needed, old.size())));
    if (needed > old.size()) {
        const std::vector<bool> taken = takenBlocks(disk);
        std::vector<std::size_t> free;
        for (std::size_t b = 0; b < taken.size(); ++b)
            if (!taken[b]) free.push_back(b);
        if (needed - old.size() > free.size()) {
            a.error = "no room on the disk for " + name + ": it needs " + counted(needed, "block", "blocks") +
                      ", its file has " + std::to_string(old.size()) + " and the disk " + std::to_string(free.size()) +
                      " free";
            return a;
        }
        a.blocks.insert(a.blocks.end(), free.begin(), free.begin() + static_cast<std::ptrdiff_t>(needed - old.size()));
    }
    const std::size_t perEntry = volume.wide() ? 8 : 16;
    const std::size_t entriesNeeded = (needed + perEntry - 1) / perEntry;
    for (const DirEntry& e : file.entries) a.slots.push_back(e.slot);
    if (entriesNeeded > a.slots.size()) {
        std::vector<std::size_t> unused;
        for (std::size_t s = 0; s * kEntrySize < directory.bytes.size(); ++s)
            if (directory.bytes[s * kEntrySize] == kUnused) unused.push_back(s);
        if (entriesNeeded - a.slots.size() > unused.size()) {
            a.error = "no room on the disk for " + name + ": it needs " +
                      counted(entriesNeeded, "directory entry", "directory entries") + ", its file has " +
                      std::to_string(a.slots.size()) + " and the directory " + std::to_string(unused.size()) + " free";
            return a;
        }
        a.slots.insert(a.slots.end(), unused.begin(),
                       unused.begin() + static_cast<std::ptrdiff_t>(entriesNeeded - a.slots.size()));
    }
    return a;
}

// The file's directory entries for `size` bytes in `a`'s blocks: each
// keeps user number, name and attributes (a new one takes them from the
// first), gets EX, S2, RC and its blocks; one no longer needed becomes
// unused. CP/M 3 writers (cpmtools among them) keep the bytes of the last
// record in S1 of the last entry; +3DOS leaves it 0, and so do we there.
void putEntries(std::vector<u8>& out, const Placement& place, const DiskFile& file, const Allocation& a,
                std::size_t size) {
    const Volume& volume = place.volume();
    const std::size_t perEntry = volume.wide() ? 8 : 16;
    const std::size_t entriesNeeded = (a.blocks.size() + perEntry - 1) / perEntry;
    const bool countsLastRecord = file.entries.back().raw[kS1At] != 0;
    const u8* first = file.entries.front().raw;
    for (std::size_t k = 0; k < a.slots.size(); ++k) {
        u8* e = out.data() + place.slotAt(a.slots[k]);
        if (k >= entriesNeeded) {
            std::fill_n(e, kEntrySize, kUnused);
            continue;
        }
        if (k >= file.entries.size()) {
            std::copy(first, first + kExAt, e);
            std::fill(e + kExAt, e + kEntrySize, u8{0});
        }
        const ExtentFields fields = extentFields(k, size, volume.entryBytes());
        const bool last = k + 1 == entriesNeeded;
        e[kExAt] = static_cast<u8>(fields.lastExtent & 0x1F);
        e[kS1At] = static_cast<u8>(last && countsLastRecord ? size % kRecordSize : 0);
        e[kS2At] = static_cast<u8>(fields.lastExtent >> 5);
        e[kRcAt] = fields.records;
        std::fill(e + kBlocksAt, e + kEntrySize, u8{0});
        for (std::size_t i = 0; i < perEntry && k * perEntry + i < a.blocks.size(); ++i) {
            const std::size_t block = a.blocks[k * perEntry + i];
            if (volume.wide()) writeLittleEndian(e + kBlocksAt + 2 * i, static_cast<u32>(block), 2);
            else e[kBlocksAt + i] = static_cast<u8>(block);
        }
    }
}

// The sectors of `blocks` by their offsets in the image; the number of a
// block that has one missing or cut short when one has.
std::variant<std::vector<std::vector<std::size_t>>, std::size_t> sectorsOf(const Placement& place,
                                                                             const std::vector<std::size_t>& blocks) {
    std::vector<std::vector<std::size_t>> sectors;
    for (const std::size_t b : blocks) {
        std::optional<std::vector<std::size_t>> at = place.blockSectors(b);
        if (!at) return b;
        sectors.push_back(std::move(*at));
    }
    return sectors;
}

// Why the disk cannot be written at all, if it cannot.
std::string diskTrouble(const Volume& volume, const Directory& directory, const Geometry& g) {
    const std::size_t entryBytes = volume.entryBytes();
    // CP/M's layouts give an entry one logical extent at least (1K blocks
    // only where 8 bits number them all); a disk read by another layout
    // than the one it was written in must not be written to.
    if (entryBytes < kExtentBytes || entryBytes % kExtentBytes != 0)
        return "the disk's layout (" + counted(volume.totalBlocks(), "block", "blocks") + " of " +
               std::to_string(volume.blockSize()) + " bytes) is none CP/M writes";
    if (!directory.whole) return "the disk's directory is missing or cut short in the image";
    if (directory.bytes.size() < std::size_t{g.directoryBlocks} * volume.blockSize())
        return "the disk's directory is larger than the " + std::to_string(kMaxDirectoryBytes / kEntrySize) +
               " entries kelmot reads";
    return {};
}

}  // namespace

ImageWriteResult writeIntoPlus3Disk(std::span<const u8> image, std::size_t entry, const CatalogueEntry& listed,
                                   const Program& program) {
    const std::optional<DskImage> disk = readDsk(image);
    if (!disk) return failed("not a CPCEMU disk image");
    const Geometry g = geometryOf(*disk);
    const Volume volume(*disk, g);
    const Directory directory = readDirectory(volume, g);
    if (const std::string trouble = diskTrouble(volume, directory, g); !trouble.empty()) return failed(trouble);
    const std::vector<DiskFile> files = filesOf(directory.bytes, volume.entryBytes());
    if (entry >= files.size()) return failed("no catalogue entry #" + std::to_string(entry + 1));
    const std::string& name = listed.name;
    if (listed.deleted) return failed(name + " is a deleted file");
    if (!listed.isBasic) return failed(name + " is not a BASIC file");
    // Written back, a program read only in part would pass for a whole one.
    if (program.missing) return failed(name + " was read incomplete: " + describeMissing(*program.missing));
    const DiskFile& file = files[entry];
    const Layout layout{g, volume, directory, files};
    if (const std::string trouble = blocksTrouble(layout, entry); !trouble.empty())
        return failed("can't rewrite " + name + ": " + trouble);
    if (const std::size_t saved = savedBytes(program).size(); saved > kMaxData)
        return failed("the program and its variables take " + groupedNumber(saved) +
                      " bytes; a +3DOS file holds at most 65,535 behind its header");

    const std::optional<std::vector<u8>> was = fileBytes(volume, blocksOf(file, volume.wide()), directoryLength(file));
    if (!was) return failed("can't rewrite " + name + ": its blocks are missing or cut short in the image");
    TailedFile made = withTail(plus3dosOfProgram(program, *was), plus3TailOf(*was));
    if (!made.error.empty()) return failed(std::move(made.error));
    const std::size_t size = made.bytes.size();
    std::vector<u8> data = std::move(made.bytes);
    data.resize((size + kRecordSize - 1) / kRecordSize * kRecordSize, kEndOfFile);

    // A file of as many records as before keeps its blocks and entries.
    const bool sameRecords = data.size() == was->size();
    const std::size_t needed = (data.size() + volume.blockSize() - 1) / volume.blockSize();
    const Allocation a = sameRecords ? Allocation{blocksOf(file, volume.wide()), {}, {}}
                                     : allocate(layout, entry, needed, name);
    if (!a.error.empty()) return failed(a.error);
    const Placement place(image, volume);
    const auto sectors = sectorsOf(place, a.blocks);
    if (const std::size_t* missing = std::get_if<std::size_t>(&sectors))
        return failed("can't write " + name + ": the sectors of block " + std::to_string(*missing) +
                      " are missing or cut short in the image");

    ImageWriteResult result;
    result.image.assign(image.begin(), image.end());
    putData(result.image, std::get<0>(sectors), data, volume.sectorSize());
    if (!sameRecords) putEntries(result.image, place, file, a, size);
    else if (const DirEntry& last = file.entries.back(); last.raw[kS1At] != 0)
        result.image[place.slotAt(last.slot) + kS1At] = static_cast<u8>(size % kRecordSize);
    return result;
}
