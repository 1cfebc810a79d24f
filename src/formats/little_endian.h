// Numbers as the Spectrum and its file formats store them: little-endian.
#pragma once

#include <cstddef>

#include "types.h"

// `bytes` bytes (at most 4) from `p`, least significant first.
inline u32 readLittleEndian(const u8* p, std::size_t bytes) {
    u32 value = 0;
    for (std::size_t i = bytes; i-- > 0;) value = (value << 8) | p[i];
    return value;
}

inline u16 readU16(const u8* p) { return static_cast<u16>(readLittleEndian(p, 2)); }

// Stores the `bytes` low bytes of `value` at `p`, least significant first.
inline void writeLittleEndian(u8* p, u32 value, std::size_t bytes) {
    for (std::size_t i = 0; i < bytes; ++i, value >>= 8) p[i] = static_cast<u8>(value & 0xFF);
}
