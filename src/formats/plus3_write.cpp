#include "formats/plus3_write.h"

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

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

private:
    std::span<const u8> image_;
    const Volume& volume_;
};

// The blocks the directory and the live files take.
std::vector<bool> takenBlocks(const std::vector<DiskFile>& files, const Volume& volume, const Geometry& g) {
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
std::string blocksTrouble(const std::vector<DiskFile>& files, std::size_t entry, const Volume& volume,
                          const Geometry& g) {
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

}  // namespace

ImageWriteResult writeIntoPlus3Disk(std::span<const u8> image, std::size_t entry, const Program& program) {
    const std::optional<DskImage> disk = readDsk(image);
    if (!disk) return failed("not a CPCEMU disk image");
    const Geometry g = geometryOf(*disk);
    const Volume volume(*disk, g);
    const std::size_t blockSize = volume.blockSize();
    const std::size_t entryBytes = volume.entryBytes();
    // CP/M's layouts give an entry one logical extent at least (1K blocks
    // only where 8 bits number them all); a disk read by another layout
    // than the one it was written in must not be written to.
    if (entryBytes < kExtentBytes || entryBytes % kExtentBytes != 0)
        return failed("the disk's layout (" + counted(volume.totalBlocks(), "block", "blocks") + " of " +
                      std::to_string(blockSize) + " bytes) is none CP/M writes");
    const Catalogue catalogue = readPlus3Disk(*disk);
    if (entry >= catalogue.entries.size()) return failed("no catalogue entry #" + std::to_string(entry + 1));
    const CatalogueEntry& listed = catalogue.entries[entry];
    const std::string& name = listed.name;
    if (listed.deleted) return failed(name + " is a deleted file");
    if (!listed.isBasic) return failed(name + " is not a BASIC file");
    // Written back, a program read only in part would pass for a whole one.
    if (program.missing) return failed(name + " was read incomplete: " + describeMissing(*program.missing));

    const Directory directory = readDirectory(volume, g);
    if (!directory.whole) return failed("the disk's directory is missing or cut short in the image");
    if (directory.bytes.size() < std::size_t{g.directoryBlocks} * blockSize)
        return failed("the disk's directory is larger than the " + std::to_string(kMaxDirectoryBytes / kEntrySize) +
                      " entries kelmot reads");
    const std::vector<DiskFile> files = filesOf(directory.bytes, entryBytes);
    const DiskFile& file = files[entry];
    if (const std::string trouble = blocksTrouble(files, entry, volume, g); !trouble.empty())
        return failed("can't rewrite " + name + ": " + trouble);

    const std::vector<std::size_t> old = blocksOf(file, volume.wide());
    std::vector<u8> oldStart;
    if (!old.empty()) volume.readBlock(old.front(), oldStart);
    if (savedBytes(program).size() > kMaxData)
        return failed("no room on the disk for " + name + ": a +3DOS file holds at most " + std::to_string(kMaxData) +
                      " bytes behind its header");
    const std::vector<u8> bytes = plus3dosOfProgram(program, oldStart);

    // The blocks: its own in order, then free ones lowest first.
    const std::size_t needed = (bytes.size() + blockSize - 1) / blockSize;
    std::vector<std::size_t> blocks(old.begin(), old.begin() + static_cast<std::ptrdiff_t>(std::min(needed, old.size())));
    if (needed > old.size()) {
        const std::vector<bool> taken = takenBlocks(files, volume, g);
        std::vector<std::size_t> free;
        for (std::size_t b = 0; b < taken.size(); ++b)
            if (!taken[b]) free.push_back(b);
        if (needed - old.size() > free.size())
            return failed("no room on the disk for " + name + ": it needs " + counted(needed, "block", "blocks") +
                          ", its file has " + std::to_string(old.size()) + " and the disk " + std::to_string(free.size()) +
                          " free");
        blocks.insert(blocks.end(), free.begin(), free.begin() + static_cast<std::ptrdiff_t>(needed - old.size()));
    }

    // The directory slots: its own in extent order, then unused ones.
    const std::size_t perEntry = volume.wide() ? 8 : 16;
    const std::size_t entriesNeeded = (needed + perEntry - 1) / perEntry;
    std::vector<std::size_t> slots;
    for (const DirEntry& e : file.entries) slots.push_back(e.slot);
    if (entriesNeeded > slots.size()) {
        std::vector<std::size_t> unused;
        for (std::size_t s = 0; s * kEntrySize < directory.bytes.size(); ++s)
            if (directory.bytes[s * kEntrySize] == kUnused) unused.push_back(s);
        if (entriesNeeded - slots.size() > unused.size())
            return failed("no room on the disk for " + name + ": it needs " +
                          counted(entriesNeeded, "directory entry", "directory entries") + ", its file has " +
                          std::to_string(slots.size()) + " and the directory " + std::to_string(unused.size()) + " free");
        slots.insert(slots.end(), unused.begin(), unused.begin() + static_cast<std::ptrdiff_t>(entriesNeeded - slots.size()));
    }

    const Placement place(image, volume);
    std::vector<std::vector<std::size_t>> sectors;
    for (const std::size_t b : blocks) {
        std::optional<std::vector<std::size_t>> at = place.blockSectors(b);
        if (!at) return failed("can't write " + name + ": the sectors of block " + std::to_string(b) +
                               " are missing or cut short in the image");
        sectors.push_back(std::move(*at));
    }

    ImageWriteResult result;
    result.image.assign(image.begin(), image.end());
    std::vector<u8>& out = result.image;
    std::vector<u8> data = bytes;
    data.resize((bytes.size() + kRecordSize - 1) / kRecordSize * kRecordSize, kEndOfFile);
    data.resize(needed * blockSize, 0);
    const std::size_t sectorSize = volume.sectorSize();
    for (std::size_t i = 0; i < sectors.size(); ++i)
        for (std::size_t j = 0; j < sectors[i].size(); ++j) {
            const auto from = data.begin() + static_cast<std::ptrdiff_t>(i * blockSize + j * sectorSize);
            std::copy(from, from + static_cast<std::ptrdiff_t>(sectorSize), out.begin() + static_cast<std::ptrdiff_t>(sectors[i][j]));
        }

    // CP/M 3 writers (cpmtools among them) keep the bytes of the last
    // record in S1 of the last entry; +3DOS leaves it 0.
    const bool countsLastRecord = file.entries.back().raw[kS1At] != 0;
    const u8* first = file.entries.front().raw;
    for (std::size_t k = 0; k < slots.size(); ++k) {
        u8* e = out.data() + place.slotAt(slots[k]);
        if (k >= entriesNeeded) {
            std::fill_n(e, kEntrySize, kUnused);
            continue;
        }
        // A new entry takes user number, name and attributes from the first.
        if (k >= file.entries.size()) {
            std::copy(first, first + kExAt, e);
            std::fill(e + kExAt, e + kEntrySize, u8{0});
        }
        const ExtentFields fields = extentFields(k, bytes.size(), entryBytes);
        const bool last = k + 1 == entriesNeeded;
        e[kExAt] = static_cast<u8>(fields.lastExtent & 0x1F);
        e[kS1At] = static_cast<u8>(last && countsLastRecord ? bytes.size() % kRecordSize : 0);
        e[kS2At] = static_cast<u8>(fields.lastExtent >> 5);
        e[kRcAt] = fields.records;
        std::fill(e + kBlocksAt, e + kEntrySize, u8{0});
        for (std::size_t i = 0; i < perEntry && k * perEntry + i < blocks.size(); ++i) {
            const std::size_t block = blocks[k * perEntry + i];
            if (volume.wide()) writeLittleEndian(e + kBlocksAt + 2 * i, static_cast<u32>(block), 2);
            else e[kBlocksAt + i] = static_cast<u8>(block);
        }
    }
    return result;
}
