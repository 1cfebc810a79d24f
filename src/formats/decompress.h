// Compressed containers: gzip, bzip2 and zip, expanded in memory and never
// beyond a cap, so a small file cannot expand into all of memory.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "formats/libdeflate.h"
#include "types.h"

enum class Compression { None, Gzip, Bzip2, Zip };

// Recognised by the first bytes alone.
Compression compressionOf(std::span<const u8> bytes);

enum class ExpandStatus { Ok, TooLarge, Damaged };

struct Expanded {
    ExpandStatus status = ExpandStatus::Damaged;
    std::vector<u8> bytes;
};

// The whole of a gzip file (every member) or a bzip2 file (every stream);
// TooLarge as soon as it would pass `cap` bytes.
Expanded gunzip(std::span<const u8> bytes, std::size_t cap);
Expanded bunzip2(std::span<const u8> bytes, std::size_t cap);
// A bare zlib stream (the Z-RLE data of a CSW recording), as far as its
// end; TooLarge past `cap` bytes.
Expanded inflateZlib(std::span<const u8> bytes, std::size_t cap);

// Zip archives are read with libzip, loaded on first need under this soname
// (Debian's libzip4); false when it cannot be loaded.
inline constexpr const char* kZipSoname = "libzip.so.4";
bool zipReaderLoads();

// One file of a zip archive, by its name.
struct ZipMember {
    std::string name;
    Expanded content;
};

// Hands the files of a zip archive to `visit` in their order (folders left
// out), one at a time, each expanded up to `cap` bytes, until `visit`
// returns true or `maxFiles` were handed over. False when the archive
// cannot be opened (or the zip reader cannot be loaded). Deflated files
// are expanded with `deflate` where there is one, else all by libzip.
bool forEachZipMember(std::span<const u8> bytes, std::size_t cap, std::size_t maxFiles,
                      const std::function<bool(ZipMember&)>& visit, const Libdeflate* deflate = Libdeflate::shared());
