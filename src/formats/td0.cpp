#include "formats/td0.h"

#include <algorithm>
#include <vector>

#include "formats/little_endian.h"
#include "formats/lzhuf.h"

namespace {

constexpr u8 kHasComment = 0x80;
constexpr std::size_t kCommentHeaderSize = 10;
constexpr std::size_t kTrackHeaderSize = 4;
constexpr std::size_t kSectorHeaderSize = 6;
constexpr u8 kEndOfImage = 0xFF;
constexpr u8 kNoData = 0x30;  // not allocated by DOS, or an ID without data
constexpr unsigned kFirstPackedVersion = 20;  // 2.0: LZHUF; before it, another scheme
constexpr unsigned kMaxSizeCode = 6;

// Reads the image's stream (after the header) with bounds checked.
struct Reader {
    std::span<const u8> bytes;
    std::size_t at = 0;
    bool cut = false;
    std::span<const u8> take(std::size_t n) {
        if (n > bytes.size() - at) {
            cut = true;
            at = bytes.size();
            return {};
        }
        at += n;
        return bytes.subspan(at - n, n);
    }
};

// The data of one sector from its stored form; `size` bytes at most.
std::vector<u8> sectorData(std::span<const u8> stored, std::size_t size, bool& damaged) {
    std::vector<u8> out;
    if (stored.empty()) return out;
    const u8 method = stored[0];
    std::span<const u8> rest = stored.subspan(1);
    if (method == 0) {
        out.assign(rest.begin(), rest.begin() + std::min(size, rest.size()));
    } else if (method == 1 && rest.size() >= 4) {
        for (unsigned n = readU16(&rest[0]); n > 0 && out.size() < size; --n) out.insert(out.end(), &rest[2], &rest[4]);
    } else if (method == 2) {
        // Blocks: 0 and a length, then that many bytes; or a count of
        // repeats and a fragment of 2 << (code - 1) bytes.
        while (rest.size() >= 2 && out.size() < size) {
            const unsigned code = rest[0], count = rest[1];
            const std::size_t fragment = code == 0 ? count : std::size_t{1} << std::min(code, 8u);
            if (rest.size() < 2 + fragment) break;
            const std::span<const u8> bytes = rest.subspan(2, fragment);
            for (unsigned n = code == 0 ? 1 : count; n > 0 && out.size() < size; --n)
                out.insert(out.end(), bytes.begin(), bytes.end());
            rest = rest.subspan(2 + fragment);
        }
    } else {
        damaged = true;
    }
    if (out.size() > size) out.resize(size);
    if (out.size() < size) damaged = true;
    return out;
}

// One track's sectors; false at the end of the image.
bool readTrack(Reader& in, SectorDisk& disk, bool& damaged) {
    const std::span<const u8> header = in.take(1);
    if (header.empty() || header[0] == kEndOfImage) return false;
    const std::span<const u8> place = in.take(kTrackHeaderSize - 1);
    if (place.empty()) return false;
    const unsigned cylinder = place[0], head = place[1] & 1;
    for (unsigned i = 0; i < header[0]; ++i) {
        const std::span<const u8> h = in.take(kSectorHeaderSize);
        if (h.empty()) return false;
        DiskSector s{cylinder, head, h[2], h[3], {}};
        if ((h[4] & kNoData) == 0) {
            const std::span<const u8> length = in.take(2);
            if (length.empty()) return false;
            const std::span<const u8> stored = in.take(readU16(length.data()));
            const std::size_t size = std::size_t{128} << std::min<unsigned>(s.sizeCode, kMaxSizeCode);
            if (s.sizeCode == kTrdosSizeCode) s.data = sectorData(stored, size, damaged);
        }
        if (cylinder < kMaxDiskCylinders) disk.sectors.push_back(std::move(s));
    }
    disk.cylinders = std::max(disk.cylinders, std::min(cylinder + 1, kMaxDiskCylinders));
    disk.heads = std::max(disk.heads, head + 1);
    return true;
}

}  // namespace

u16 td0Crc(std::span<const u8> bytes) {
    u16 crc = 0;
    for (const u8 b : bytes) {
        crc ^= static_cast<u16>(b << 8);
        for (int k = 0; k < 8; ++k) crc = static_cast<u16>((crc & 0x8000) ? (crc << 1) ^ 0xA097 : crc << 1);
    }
    return crc;
}

bool hasTd0Signature(std::span<const u8> file) {
    return file.size() >= kTd0HeaderSize && ((file[0] == 'T' && file[1] == 'D') || (file[0] == 't' && file[1] == 'd'));
}

bool looksLikeTd0(std::span<const u8> file) {
    return hasTd0Signature(file) && td0Crc(file.first(10)) == readU16(&file[10]);
}

Td0Result readTd0(std::span<const u8> file, std::size_t limit) {
    if (!hasTd0Signature(file)) return {std::nullopt, "no Teledisk header"};
    const bool packed = file[0] == 't';
    if (packed && file[4] < kFirstPackedVersion)
        return {std::nullopt, "is packed by Teledisk 1.x, whose compression kelmot doesn't read"};
    const std::vector<u8> expanded = packed ? lzhuf::expand(file.subspan(kTd0HeaderSize), limit) : std::vector<u8>();
    Reader in{packed ? std::span<const u8>(expanded) : file.subspan(kTd0HeaderSize)};
    SectorDisk disk;
    if (file[7] & kHasComment) {
        const std::span<const u8> comment = in.take(kCommentHeaderSize);
        if (!comment.empty()) in.take(readU16(&comment[2]));
    }
    bool damaged = false;
    while (readTrack(in, disk, damaged)) {
    }
    if (!looksLikeTd0(file)) disk.warnings.push_back("wrong Teledisk header CRC");
    if (in.cut) disk.warnings.push_back("image cut short");
    if (damaged) disk.warnings.push_back("damaged sector data");
    return {std::move(disk), ""};
}
