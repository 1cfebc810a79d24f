#include "formats/udi.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include <zlib.h>

#include "formats/little_endian.h"

namespace {

constexpr std::size_t kHeaderSize = 16;
constexpr std::size_t kCrcSize = 4;
constexpr unsigned kMaxSizeCode = 6;
// How far after a sector's ID its data mark may be (the gap and the sync
// bytes take about 43 bytes on a standard track).
constexpr std::size_t kDataMarkReach = 64;
enum TrackType : u8 { kMfm = 0, kFm = 1, kMixed = 2, kWeak = 0x80, kCompressed = 0xF0 };

struct Track {
    std::span<const u8> bytes, clock;
};

bool clockMissing(const Track& t, std::size_t i) { return i / 8 < t.clock.size() && (t.clock[i / 8] >> (i % 8) & 1); }

// An address mark at `i`: one of `marks` after three A1 sync bytes (MFM),
// or written with its own clock missing (FM).
bool isMark(const Track& t, std::size_t i, std::initializer_list<u8> marks) {
    if (std::find(marks.begin(), marks.end(), t.bytes[i]) == marks.end()) return false;
    if (clockMissing(t, i)) return true;
    return i >= 3 && t.bytes[i - 1] == 0xA1 && t.bytes[i - 2] == 0xA1 && t.bytes[i - 3] == 0xA1;
}

// The sectors of one track, each with the data after its ID's data mark.
void readTrack(const Track& t, unsigned cylinder, unsigned head, SectorDisk& disk) {
    for (std::size_t i = 0; i + 7 <= t.bytes.size(); ++i) {
        if (!isMark(t, i, {0xFE})) continue;
        DiskSector s{cylinder, head, t.bytes[i + 3], t.bytes[i + 4], {}};
        const std::size_t size = std::size_t{128} << std::min<unsigned>(s.sizeCode, kMaxSizeCode);
        for (std::size_t j = i + 7; j < std::min(t.bytes.size(), i + 7 + kDataMarkReach); ++j) {
            if (isMark(t, j, {0xFE})) break;
            if (!isMark(t, j, {0xFB, 0xF8, 0xF9, 0xFA})) continue;
            const std::span<const u8> data = t.bytes.subspan(j + 1);
            if (s.sizeCode == kTrdosSizeCode) s.data.assign(data.begin(), data.begin() + std::min(size, data.size()));
            break;
        }
        disk.sectors.push_back(std::move(s));
        i += 6;
    }
}

std::string unknownTrack(u8 type, unsigned cylinder) {
    char text[120];
    std::snprintf(text, sizeof text, "UDI tracks of type %02X from cylinder %u on, a kind kelmot doesn't read", type,
                  cylinder);
    return text;
}

// The track kinds read: MFM, FM or mixed, each also with a bitmap of weak
// bytes (bit 7), which the catalogue has no use for.
bool plainType(u8 type) { return (type & 0x7F) <= kMixed; }

// The bitmaps after a track's bytes: the clock, then which bytes are FM
// (mixed tracks), then which are weak.
std::size_t bitmapsOf(u8 type) { return 1 + ((type & kMixed) != 0 ? 1 : 0) + ((type & kWeak) != 0 ? 1 : 0); }

// A compressed track's record (as Fuse writes them when it has zlib):
// type F0, the size of the zlib stream less one, the track's own type and
// length, then the stream, which holds the track's bytes followed by its
// bitmaps (the clock first).
struct CompressedTrack {
    enum Status { Ok, Cut, Damaged, UnknownType } status = Cut;
    u8 type = 0;               // the track's own
    std::size_t size = 0;      // of the record
    std::vector<u8> unpacked;  // the track's bytes, then its clock
    std::size_t length = 0;    // of the bytes
};

CompressedTrack compressedTrack(std::span<const u8> file, std::size_t at) {
    constexpr std::size_t kCompressedHeader = 6;
    CompressedTrack c;
    if (file.size() - at < kCompressedHeader) return c;
    const std::size_t stored = readU16(&file[at + 1]) + 1u;
    c.type = file[at + 3];
    c.length = readU16(&file[at + 4]);
    c.size = kCompressedHeader + stored;
    if (!plainType(c.type)) {
        c.status = CompressedTrack::UnknownType;
        return c;
    }
    if (file.size() - at < c.size) return c;
    c.unpacked.resize(c.length + bitmapsOf(c.type) * ((c.length + 7) / 8));
    uLongf unpackedSize = c.unpacked.size();
    const bool whole = uncompress(c.unpacked.data(), &unpackedSize, &file[at + kCompressedHeader], stored) == Z_OK &&
                       unpackedSize == c.unpacked.size();
    c.status = whole ? CompressedTrack::Ok : CompressedTrack::Damaged;
    return c;
}

}  // namespace

u32 udiCrc(std::span<const u8> bytes) {
    u32 crc = 0xFFFFFFFFu;
    for (const u8 b : bytes) {
        crc ^= ~u32{b};
        for (int k = 0; k < 8; ++k) {
            const u32 mask = 0u - (crc & 1);
            crc = ((crc >> 1) | (crc & 0x80000000u)) ^ (0xEDB88320u & mask);
        }
        crc = ~crc;
    }
    return crc;
}

bool looksLikeUdi(std::span<const u8> file) {
    return file.size() >= kHeaderSize && std::memcmp(file.data(), "UDI!", 4) == 0 && file[10] <= 1;
}

std::optional<SectorDisk> readUdi(std::span<const u8> file) {
    if (!looksLikeUdi(file)) return std::nullopt;
    SectorDisk disk;
    disk.cylinders = std::min(file[9] + 1u, kMaxDiskCylinders);
    disk.heads = file[10] + 1u;
    const std::size_t declared = readLittleEndian(&file[4], 4);
    const std::size_t end = std::min(declared, file.size());
    std::size_t at = kHeaderSize + readLittleEndian(&file[12], 4);
    bool cut = declared + kCrcSize > file.size();
    for (unsigned track = 0; track < disk.cylinders * disk.heads; ++track) {
        if (at + 3 > end) {
            cut = true;
            break;
        }
        const u8 type = file[at];
        const unsigned cylinder = track / disk.heads;
        if (type == kCompressed) {
            const CompressedTrack c = compressedTrack(file.first(end), at);
            if (c.status == CompressedTrack::Cut) cut = true;
            if (c.status == CompressedTrack::Damaged)
                disk.unreadable = "a damaged compressed UDI track at cylinder " + std::to_string(cylinder);
            if (c.status == CompressedTrack::UnknownType) disk.unreadable = unknownTrack(c.type, cylinder);
            if (c.status != CompressedTrack::Ok) break;
            const std::span<const u8> unpacked(c.unpacked);
            readTrack({unpacked.first(c.length), unpacked.subspan(c.length, (c.length + 7) / 8)}, cylinder,
                      track % disk.heads, disk);
            at += c.size;
            continue;
        }
        if (!plainType(type)) {
            disk.unreadable = unknownTrack(type, cylinder);
            break;
        }
        const std::size_t length = readU16(&file[at + 1]);
        const std::size_t clockLength = (length + 7) / 8;
        at += 3;
        const Track t{file.subspan(at, std::min(length, end - at)),
                      file.subspan(std::min(at + length, end), std::min(clockLength, end - std::min(at + length, end)))};
        readTrack(t, cylinder, track % disk.heads, disk);
        at += length + bitmapsOf(type) * clockLength;
        if (at > end) cut = true;
    }
    if (cut)
        disk.warnings.push_back("image cut short");
    else if (udiCrc(file.first(declared)) != readLittleEndian(&file[declared], 4))
        disk.warnings.push_back("wrong UDI checksum");
    return disk;
}
