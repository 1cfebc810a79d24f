#include "formats/plus3_disk.h"

#include <algorithm>
#include <set>
#include <string>

#include "formats/plus3_layout.h"
#include "formats/plus3dos.h"

using namespace p3fs;

namespace {

struct Gathered {
    std::vector<u8> bytes;
    std::string note;
};

// `budget`: the bytes all files may still take. A sound disk's files take
// each block once (deleted ones perhaps once more); a damaged directory
// whose entries all name the same blocks cannot make thousands of copies.
Gathered gather(const DiskFile& file, const Volume& volume, bool wide, std::size_t& budget) {
    Gathered g;
    // All of it, past what its +3DOS header describes too: a loader's code
    // may follow the program there, and must be kept when it is rewritten.
    const std::size_t length = directoryLength(file);
    for (const std::size_t block : blocksOf(file, wide)) {
        if (g.bytes.size() >= length) break;
        if (budget < volume.blockSize()) {
            g.note = "data cut short";
            break;
        }
        budget -= volume.blockSize();
        if (block >= volume.totalBlocks()) {
            g.note = "extent past the end of the disk";
            break;
        }
        if (!volume.readBlock(block, g.bytes)) {
            g.note = "data cut short";
            break;
        }
    }
    if (g.bytes.size() > length) g.bytes.resize(length);
    if (file.entries.front().extent != 0 && g.note.empty()) g.note = "first extent missing";
    return g;
}

CatalogueEntry entryFor(const DiskFile& file, const Volume& volume, bool wide, bool blocksTaken, std::size_t& budget) {
    const std::string name = fileName(file.entries.front().raw);
    const std::span<const u8> nameBytes(reinterpret_cast<const u8*>(name.data()), name.size());
    Gathered data = blocksTaken ? Gathered{} : gather(file, volume, wide, budget);
    CatalogueEntry e;
    if (blocksTaken) {
        e.name = shownName(name);
        e.note = "its blocks belong to another file now";
    } else if (hasPlus3Signature(data.bytes) && data.bytes.size() >= kPlus3HeaderSize) {
        e = plus3Entry(data.bytes, shownName(name), nameBytes);
        if (!plus3ChecksumOk(data.bytes)) e.note += (e.note.empty() ? "" : "; ") + std::string("wrong header checksum");
    } else {
        e.name = shownName(name);
        e.type = '-';
        e.totalSize = static_cast<unsigned>(data.bytes.size());
        e.note = "no +3DOS header";
    }
    e.deleted = file.deleted;
    if (file.user != 0 && !file.deleted) e.note = "user " + std::to_string(file.user) + (e.note.empty() ? "" : "; " + e.note);
    if (!data.note.empty() && !blocksTaken) {
        e.note += (e.note.empty() ? "" : "; ") + data.note;
        // What the blocks lack says more than a count of the bytes read.
        e.missing = MissingData{.have = data.bytes.size(), .other = data.note};
        e.program.missing = e.missing;
    }
    return e;
}

}  // namespace

Catalogue readPlus3Disk(const DskImage& image) {
    Catalogue catalogue;
    catalogue.setKind(InputKind::Plus3Disk);
    const Geometry g = geometryOf(image);
    const Volume volume(image, g);
    const bool wide = volume.wide();
    const Directory directory = readDirectory(volume, g);
    if (!directory.whole) catalogue.warnings.push_back("directory cut short");
    const std::vector<DiskFile> files = filesOf(directory.bytes, volume.entryBytes());
    std::set<std::size_t> used;
    for (const DiskFile& f : files)
        if (!f.deleted)
            for (const std::size_t b : blocksOf(f, wide)) used.insert(b);
    std::size_t budget = 2 * volume.totalBlocks() * g.blockSize;
    for (const DiskFile& f : files) {
        const std::vector<std::size_t> blocks = f.deleted ? blocksOf(f, wide) : std::vector<std::size_t>();
        const bool taken = std::any_of(blocks.begin(), blocks.end(), [&](std::size_t b) { return used.count(b) != 0; });
        catalogue.entries.push_back(entryFor(f, volume, wide, taken, budget));
    }
    if (image.cutShort) catalogue.warnings.push_back("image cut short");
    return catalogue;
}
