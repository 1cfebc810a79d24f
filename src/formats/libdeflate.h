// libdeflate (Debian's libdeflate0), opened on first need. It expands a
// whole deflate stream into a buffer of a known size in one call, many
// times as fast as zlib's streaming inflate on the long runs of a disk image's
// empty sectors, and its CRC-32 uses the processor's carry-less multiply,
// about three times zlib's. Where it cannot be loaded, zlib and libzip do
// the same work.
#pragma once

#include <libdeflate.h>

#include <cstdint>
#include <memory>
#include <span>

#include "types.h"

class LazyLibrary;

inline constexpr const char* kDeflateSoname = "libdeflate.so.0";

class Libdeflate {
public:
    struct Api {
        decltype(&libdeflate_alloc_decompressor) newDecompressor;
        decltype(&libdeflate_free_decompressor) freeDecompressor;
        decltype(&libdeflate_deflate_decompress) inflate;
        decltype(&libdeflate_crc32) crc32;
    };

    // The library installed as `soname`; none when it or one of its
    // functions is missing.
    static std::unique_ptr<Libdeflate> open(const char* soname);
    // The one the program uses, opened by the first call; none when it
    // cannot be. Safe to call from several threads.
    static const Libdeflate* shared();

    Libdeflate(std::unique_ptr<LazyLibrary> lib, const Api& api);
    Libdeflate(const Libdeflate&) = delete;
    Libdeflate& operator=(const Libdeflate&) = delete;
    ~Libdeflate();

    // Expands the raw deflate stream `packed` into exactly `out`; false
    // when it is damaged or expands to any other length.
    bool inflate(std::span<const u8> packed, std::span<u8> out) const;
    // `crc` (0 to start) carried on over `bytes`, as zlib's crc32. (Given
    // no buffer at all, libdeflate would start again at 0.)
    std::uint32_t crc32(std::uint32_t crc, std::span<const u8> bytes) const {
        return bytes.empty() ? crc : api_.crc32(crc, bytes.data(), bytes.size());
    }

private:
    std::unique_ptr<LazyLibrary> lib_;
    Api api_;
};
