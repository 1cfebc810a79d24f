// Naming the containers of an index from DAT files: by SHA-1, else by
// MD5, else by CRC-32 with the size; every name a container matches (a
// file TOSEC lists under two names has two). The names found are kept in
// the index (table tosec), where the containers' programs carry them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "index/dat_file.h"
#include "index/sqlite.h"

namespace archive {

struct NamedContainer {
    std::string path;
    std::optional<std::string> member;
    // Empty: not in the DAT.
    std::vector<std::string> names;
};

// Every Spectrum container of the index, in path order, with its names;
// the names are written into the index.
std::vector<NamedContainer> nameContainers(Database& db, const std::vector<DatRom>& roms);

// "PATH[\tMEMBER]\tNAME" a line per name, or "...\tnot in the DAT".
std::string namedText(const std::vector<NamedContainer>& named);
std::string namedJson(const std::vector<NamedContainer>& named);

}  // namespace archive
