// Writing a TR-DOS disk (its .trd bytes) as the sector image formats keep
// it: UKV .fdi, .udi (raw MFM tracks) and Teledisk .td0, plain or packed.
// A copy-protected disk gets a first track of one 1024-byte sector in place
// of the catalogue.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include <zlib.h>

#include "formats/td0.h"
#include "formats/udi.h"
#include "lzhuf_pack.h"

namespace images {

struct Sector {
    u8 c, h, r, n;
    std::vector<u8> data;
};

struct Track {
    unsigned cylinder, head;
    std::vector<Sector> sectors;
};

inline void put16(std::vector<u8>& out, unsigned v) {
    out.push_back(static_cast<u8>(v & 0xFF));
    out.push_back(static_cast<u8>(v >> 8 & 0xFF));
}

inline void put32(std::vector<u8>& out, u32 v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// The tracks of the first `cylinders` cylinders of a two-sided .trd image.
inline std::vector<Track> tracksOf(const std::vector<u8>& trd, unsigned cylinders, bool copyProtected) {
    std::vector<Track> tracks;
    for (unsigned c = 0; c < cylinders; ++c)
        for (unsigned h = 0; h < 2; ++h) {
            Track t{c, h, {}};
            for (unsigned r = 1; r <= 16; ++r) {
                const std::size_t at = ((c * 2 + h) * 16 + r - 1) * 256;
                t.sectors.push_back({static_cast<u8>(c), 0, static_cast<u8>(r), 1,
                                     std::vector<u8>(trd.begin() + at, trd.begin() + at + 256)});
            }
            tracks.push_back(std::move(t));
        }
    if (copyProtected) tracks[0].sectors = {{0, 0, 9, 3, std::vector<u8>(1024, 0xE5)}};
    return tracks;
}

inline std::vector<u8> fdi(const std::vector<Track>& tracks, unsigned cylinders) {
    const std::string text = "made by mkimage";
    std::size_t headerSize = 14;
    for (const Track& t : tracks) headerSize += 7 + 7 * t.sectors.size();
    std::vector<u8> out = {'F', 'D', 'I', 0};
    put16(out, cylinders);
    put16(out, 2);
    put16(out, static_cast<unsigned>(headerSize));
    put16(out, static_cast<unsigned>(headerSize + text.size() + 1));
    put16(out, 0);
    std::vector<u8> data;
    for (const Track& t : tracks) {
        put32(out, static_cast<u32>(data.size()));
        put16(out, 0);
        out.push_back(static_cast<u8>(t.sectors.size()));
        std::size_t offset = 0;
        for (const Sector& s : t.sectors) {
            out.insert(out.end(), {s.c, s.h, s.r, s.n, static_cast<u8>(1 << s.n)});
            put16(out, static_cast<unsigned>(offset));
            offset += s.data.size();
        }
        for (const Sector& s : t.sectors) data.insert(data.end(), s.data.begin(), s.data.end());
    }
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

// CRC-CCITT as the controller writes it after an ID or a data field.
inline u16 ccitt(const std::vector<u8>& bytes, std::size_t from, std::size_t to) {
    u16 crc = 0xFFFF;
    for (std::size_t i = from; i < to; ++i) {
        crc ^= static_cast<u16>(bytes[i] << 8);
        for (int k = 0; k < 8; ++k) crc = static_cast<u16>(crc & 0x8000 ? crc << 1 ^ 0x1021 : crc << 1);
    }
    return crc;
}

// A track's record as Fuse keeps it compressed: type F0, the size of the
// zlib stream less one, the track's own type (MFM) and length, the stream.
inline void udiCompressed(std::vector<u8>& out, const std::vector<u8>& bytes, const std::vector<u8>& clock) {
    std::vector<u8> plain = bytes;
    plain.insert(plain.end(), clock.begin(), clock.end());
    uLongf size = compressBound(plain.size());
    std::vector<u8> packed(size);
    compress2(packed.data(), &size, plain.data(), plain.size(), Z_BEST_COMPRESSION);
    out.push_back(0xF0);
    put16(out, static_cast<unsigned>(size - 1));
    out.push_back(0x00);
    put16(out, static_cast<unsigned>(bytes.size()));
    out.insert(out.end(), packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(size));
}

// One MFM track as a controller would format it, with the clock bitmap
// marking the A1 sync bytes; compressed as Fuse does with `compressed`.
inline void udiTrack(std::vector<u8>& out, const Track& t, bool compressed) {
    constexpr std::size_t kLength = 6250;
    std::vector<u8> bytes(80, 0x4E);
    std::vector<std::size_t> syncs;
    auto field = [&](u8 mark, const std::vector<u8>& body) {
        bytes.insert(bytes.end(), 12, 0x00);
        const std::size_t start = bytes.size();
        for (int i = 0; i < 3; ++i) {
            syncs.push_back(bytes.size());
            bytes.push_back(0xA1);
        }
        bytes.push_back(mark);
        bytes.insert(bytes.end(), body.begin(), body.end());
        const u16 crc = ccitt(bytes, start, bytes.size());
        bytes.push_back(static_cast<u8>(crc >> 8));
        bytes.push_back(static_cast<u8>(crc & 0xFF));
    };
    for (const Sector& s : t.sectors) {
        field(0xFE, {s.c, s.h, s.r, s.n});
        bytes.insert(bytes.end(), 22, 0x4E);
        field(0xFB, s.data);
        bytes.insert(bytes.end(), 54, 0x4E);
    }
    bytes.resize(std::max(bytes.size(), kLength), 0x4E);
    std::vector<u8> clock((bytes.size() + 7) / 8, 0);
    for (const std::size_t k : syncs) clock[k / 8] |= static_cast<u8>(1 << (k % 8));
    if (compressed) return udiCompressed(out, bytes, clock);
    out.push_back(0x00);  // MFM
    put16(out, static_cast<unsigned>(bytes.size()));
    out.insert(out.end(), bytes.begin(), bytes.end());
    out.insert(out.end(), clock.begin(), clock.end());
}

inline std::vector<u8> udi(const std::vector<Track>& tracks, unsigned cylinders, bool badCrc, bool compressed) {
    std::vector<u8> out = {'U', 'D', 'I', '!', 0, 0, 0, 0, 0, static_cast<u8>(cylinders - 1), 1, 0, 0, 0, 0, 0};
    for (const Track& t : tracks) udiTrack(out, t, compressed);
    const u32 size = static_cast<u32>(out.size());
    std::memcpy(&out[4], &size, 4);
    put32(out, udiCrc(out) ^ (badCrc ? 1u : 0u));
    return out;
}

// A sector's data as Teledisk stores it: a repeated pair when the sector is
// one, run-length blocks when it has runs, else raw.
inline std::vector<u8> td0Data(const std::vector<u8>& d) {
    auto repeats = [&](std::size_t at) {
        std::size_t n = 1;
        while (at + 2 * n + 1 < d.size() && n < 255 && d[at + 2 * n] == d[at] && d[at + 2 * n + 1] == d[at + 1]) ++n;
        return n;
    };
    if (repeats(0) * 2 == d.size()) return {1, static_cast<u8>(d.size() / 2), static_cast<u8>(d.size() / 512), d[0], d[1]};
    std::vector<u8> rle = {2}, literal;
    auto flush = [&] {
        if (literal.empty()) return;
        rle.insert(rle.end(), {0, static_cast<u8>(literal.size())});
        rle.insert(rle.end(), literal.begin(), literal.end());
        literal.clear();
    };
    for (std::size_t at = 0; at < d.size();) {
        const std::size_t n = at + 1 < d.size() ? repeats(at) : 1;
        if (n >= 3) {
            flush();
            rle.insert(rle.end(), {1, static_cast<u8>(n), d[at], d[at + 1]});
            at += 2 * n;
        } else {
            literal.push_back(d[at++]);
            if (literal.size() == 255) flush();
        }
    }
    flush();
    if (rle.size() < d.size()) return rle;
    std::vector<u8> raw = {0};
    raw.insert(raw.end(), d.begin(), d.end());
    return raw;
}

inline std::vector<u8> td0(const std::vector<Track>& tracks, bool packed, bool badCrc) {
    std::vector<u8> out = {static_cast<u8>(packed ? 't' : 'T'), static_cast<u8>(packed ? 'd' : 'D'), 0, 0, 21, 0, 3, 0, 0, 2};
    put16(out, td0Crc(out) ^ (badCrc ? 1u : 0u));
    std::vector<u8> body;
    for (const Track& t : tracks) {
        const std::size_t at = body.size();
        body.insert(body.end(), {static_cast<u8>(t.sectors.size()), static_cast<u8>(t.cylinder), static_cast<u8>(t.head)});
        body.push_back(static_cast<u8>(td0Crc(std::span<const u8>(body).subspan(at, 3)) & 0xFF));
        for (const Sector& s : t.sectors) {
            body.insert(body.end(), {s.c, s.h, s.r, s.n, 0, static_cast<u8>(td0Crc(s.data) & 0xFF)});
            const std::vector<u8> stored = td0Data(s.data);
            put16(body, static_cast<unsigned>(stored.size()));
            body.insert(body.end(), stored.begin(), stored.end());
        }
    }
    body.push_back(0xFF);
    const std::vector<u8> rest = packed ? lzhuf::pack(body) : body;
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

}  // namespace images
