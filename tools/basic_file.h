// What TR-DOS stores for a BASIC program, shared by the tools that write
// HoBeta files and disk images: the program, the autostart marker 0x80 0xAA
// and the line number when there is one, padded to whole sectors; and the
// file's identity (name, type 'B', start and length the program's size).
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "formats/hobeta.h"

struct BasicFile {
    FileId id{};
    std::vector<u8> sectors;  // a whole number of 256-byte sectors
};

// `autostart` below 0 means none. `after`: bytes the file holds in its
// sectors behind the program and its autostart trailer (a boot's code).
inline BasicFile basicFile(const std::string& name, std::vector<u8> program, long autostart,
                           const std::vector<u8>& after = {}) {
    BasicFile file;
    std::memset(file.id.name, ' ', sizeof file.id.name);
    std::memcpy(file.id.name, name.data(), std::min(name.size(), sizeof file.id.name));
    file.id.type = 'B';
    file.id.start = static_cast<u16>(program.size());
    file.id.length = static_cast<u16>(program.size());
    if (autostart >= 0) {
        program.push_back(0x80);
        program.push_back(0xAA);
        program.push_back(static_cast<u8>(autostart & 0xFF));
        program.push_back(static_cast<u8>((autostart >> 8) & 0xFF));
    }
    program.insert(program.end(), after.begin(), after.end());
    program.resize((program.size() + 255) / 256 * 256, 0);
    file.sectors = std::move(program);
    return file;
}
