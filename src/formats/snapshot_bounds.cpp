#include "formats/snapshot_bounds.h"

#include "formats/libspectrum_handle.h"
#include "formats/little_endian.h"

namespace {

constexpr std::size_t kZ80Header = 30;     // version 1's header; PC 0 in it tells a later version
constexpr std::size_t kZ80BlockHeader = 3;  // a memory block's length (2 bytes) and page
constexpr std::size_t kRam48 = 0xC000;

struct MinimumSize {
    int type;
    const char* name;
    std::size_t bytes;  // the header, and for the formats of fixed layout 48K of memory
};

constexpr MinimumSize kMinimumSizes[] = {
    {LIBSPECTRUM_ID_SNAPSHOT_Z80, ".z80", kZ80Header},
    {LIBSPECTRUM_ID_SNAPSHOT_SNA, ".sna", 27 + kRam48},
    {LIBSPECTRUM_ID_SNAPSHOT_SNP, ".snp", 31 + kRam48},
    {LIBSPECTRUM_ID_SNAPSHOT_SZX, ".szx", 8},
    {LIBSPECTRUM_ID_SNAPSHOT_SP, ".sp", 38},
};

std::string tooShort(const char* name, std::size_t size) {
    return std::string("too short for a ") + name + " snapshot: " + std::to_string(size) + " bytes";
}

// A .z80 file of version 2 or 3: the second header's length after the
// first, then the memory blocks, each a 3-byte header and its data. Where
// the file ends inside a block's header, the bytes before that header:
// libspectrum would read the rest of that header past the end.
SnapshotBounds z80Bounds(std::span<const u8> file) {
    const bool later = readU16(&file[6]) == 0;
    if (!later) return {"", file.size()};
    if (file.size() < kZ80Header + 2) return {tooShort(".z80", file.size()), 0};
    const std::size_t headers = kZ80Header + 2 + readU16(&file[kZ80Header]);
    // At least one memory block's header and a byte of it: a file without
    // memory is no snapshot, and libspectrum reads on past a version 2
    // header for the first block.
    if (file.size() < headers + kZ80BlockHeader + 1) return {tooShort(".z80", file.size()), 0};
    std::size_t at = headers;
    while (file.size() - at >= kZ80BlockHeader) {
        const std::size_t length = readU16(&file[at]);
        const std::size_t data = length == 0xFFFF ? 0x4000 : length;  // 0xFFFF: 16K stored as it is
        if (data > file.size() - at - kZ80BlockHeader) return {"", file.size()};  // the reader sees that one
        at += kZ80BlockHeader + data;
    }
    return {"", at};
}

}  // namespace

SnapshotBounds snapshotBounds(std::span<const u8> file, int type) {
    for (const MinimumSize& m : kMinimumSizes) {
        if (m.type != type) continue;
        if (file.size() < m.bytes) return {tooShort(m.name, file.size()), 0};
        if (type == LIBSPECTRUM_ID_SNAPSHOT_Z80) return z80Bounds(file);
    }
    return {"", file.size()};
}
