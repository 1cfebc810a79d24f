// TOSEC's DAT files (Logiqx's XML datafile): each game's name and the sums
// of its files. Read by a small scanner of our own: a DAT is a flat list
// of <game name="..."> elements holding <rom name size crc md5 sha1/>
// elements, which needs no XML library.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace archive {

struct DatRom {
    std::string game;  // the game's name: what TOSEC calls the file
    std::optional<std::int64_t> size;
    std::optional<std::uint32_t> crc32;
    std::string md5, sha1;  // lower-case hex; empty when not given
};

// The roms of `text`; an error message (no line end) in `error` when it is
// no DAT at all (no <datafile> and no game).
std::vector<DatRom> readDat(std::string_view text, std::string& error);

}  // namespace archive
