// Writing files as a +D/DISCiPLE disk (.mgt) and a microdrive cartridge
// (.mdr) keep them: the 9-byte header (type, length, start, program
// length, autostart line) before the data, the name apart.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "formats/mdr.h"
#include "formats/mgt.h"

namespace images {

struct SpectrumFile {
    std::string name;  // up to 10 characters
    u8 type = 0;       // 0 program, 3 code
    std::vector<u8> data;
    long autostart = -1;
};

inline std::vector<u8> shortHeader(const SpectrumFile& f) {
    const unsigned length = static_cast<unsigned>(f.data.size());
    const unsigned start = f.type == 0 ? 23755 : 32768;
    const unsigned line = f.autostart >= 0 ? static_cast<unsigned>(f.autostart) : 0xFFFF;
    return {f.type, static_cast<u8>(length), static_cast<u8>(length >> 8), static_cast<u8>(start), static_cast<u8>(start >> 8),
            static_cast<u8>(length), static_cast<u8>(length >> 8), static_cast<u8>(line), static_cast<u8>(line >> 8)};
}

inline void putName(u8* to, const std::string& name) {
    std::memset(to, ' ', 10);
    std::memcpy(to, name.data(), std::min<std::size_t>(name.size(), 10));
}

// Files from track 4 on, a sector at a time along side 0; `moves` give a
// file another first track and sector (to damage the directory).
struct Move {
    int file, track, sector;
};

inline std::vector<u8> mgt(const std::vector<SpectrumFile>& files, const std::vector<Move>& moves) {
    std::vector<u8> disk(kMgtImageSize, 0);
    auto offset = [](unsigned track, unsigned sector) { return (((track & 0x7F) * 2 + (track >> 7)) * 10 + sector - 1) * 512; };
    unsigned next = 40;  // the sector after the directory, counted from track 0 sector 1
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::vector<u8> data = shortHeader(files[i]);
        data.insert(data.end(), files[i].data.begin(), files[i].data.end());
        const unsigned sectors = static_cast<unsigned>((data.size() + 509) / 510);
        u8* entry = &disk[offset(static_cast<unsigned>(i / 20), static_cast<unsigned>(i / 2 % 10 + 1)) + i % 2 * 256];
        entry[0] = static_cast<u8>(files[i].type + 1);
        putName(entry + 1, files[i].name);
        entry[11] = static_cast<u8>(sectors >> 8);
        entry[12] = static_cast<u8>(sectors);
        entry[13] = static_cast<u8>(next / 10);
        entry[14] = static_cast<u8>(next % 10 + 1);
        std::memcpy(entry + 211, data.data(), 9);
        for (unsigned s = 0; s < sectors; ++s, ++next) {
            u8* at = &disk[offset(next / 10, next % 10 + 1)];
            const std::size_t from = s * 510;
            std::memcpy(at, data.data() + from, std::min<std::size_t>(510, data.size() - from));
            const bool last = s + 1 == sectors;
            entry[15 + next / 8 % 195] |= static_cast<u8>(1 << (next % 8));
            at[510] = last ? 0 : static_cast<u8>((next + 1) / 10);
            at[511] = last ? 0 : static_cast<u8>((next + 1) % 10 + 1);
        }
    }
    for (const Move& m : moves) {
        u8* entry = &disk[offset(static_cast<unsigned>((m.file - 1) / 20), static_cast<unsigned>((m.file - 1) / 2 % 10 + 1)) +
                          (m.file - 1) % 2 * 256];
        entry[13] = static_cast<u8>(m.track);
        entry[14] = static_cast<u8>(m.sector);
    }
    return disk;
}

// A cartridge named `label` of the files' records in the first sectors
// (numbered down from 254, as a formatted cartridge's are), `spare` empty
// sectors after them; `badSum` spoils the first record's data checksum.
inline std::vector<u8> mdr(const std::vector<SpectrumFile>& files, const std::string& label, unsigned spare, bool badSum) {
    std::vector<u8> out;
    unsigned number = 254;
    auto sector = [&](u8 flags, unsigned record, const std::string& name, const u8* data, std::size_t length) {
        u8 s[kMdrSectorSize] = {};
        s[0] = 1;
        s[1] = static_cast<u8>(number--);
        putName(s + 4, label);
        s[14] = mdrChecksum({s, 14});
        u8* r = s + 15;
        r[0] = flags;
        r[1] = static_cast<u8>(record);
        r[2] = static_cast<u8>(length);
        r[3] = static_cast<u8>(length >> 8);
        if (!name.empty()) putName(r + 4, name);
        r[14] = mdrChecksum({r, 14});
        if (length > 0) std::memcpy(s + 30, data, length);
        s[542] = mdrChecksum({s + 30, 512});
        out.insert(out.end(), s, s + kMdrSectorSize);
    };
    for (const SpectrumFile& f : files) {
        std::vector<u8> data = shortHeader(f);
        data.insert(data.end(), f.data.begin(), f.data.end());
        const std::size_t records = (data.size() + 511) / 512;
        for (std::size_t i = 0; i < records; ++i) {
            const std::size_t length = std::min<std::size_t>(512, data.size() - i * 512);
            sector(static_cast<u8>(4 | (i + 1 == records ? 2 : 0)), static_cast<unsigned>(i), f.name, data.data() + i * 512, length);
        }
    }
    for (unsigned i = 0; i < spare; ++i) sector(0, 0, "", nullptr, 0);
    if (badSum && !out.empty()) out[542] ^= 1;
    out.push_back(0);  // not write-protected
    return out;
}

}  // namespace images
