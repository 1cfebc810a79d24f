// The three sums a collection is compared by: CRC-32, MD5 and SHA-1, as
// TOSEC's DAT files give them. All three come from one pass over the bytes.
// CRC-32 is zlib's; MD5 and SHA-1 are small ones of our own (RFC 1321,
// FIPS 180-4): two hundred lines, where a cryptography library would be
// one more library to load for two functions, and the index needs no
// more speed than the other threads give it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "types.h"

namespace archive {

using Md5Sum = std::array<u8, 16>;
using Sha1Sum = std::array<u8, 20>;

// The sums, fed piece by piece.
class Md5 {
public:
    Md5();
    void add(std::span<const u8> bytes);
    Md5Sum finish();

private:
    void block(const u8* p);
    std::array<std::uint32_t, 4> state_;
    std::array<u8, 64> pending_{};
    std::uint64_t length_ = 0;
};

class Sha1 {
public:
    Sha1();
    void add(std::span<const u8> bytes);
    Sha1Sum finish();

private:
    void block(const u8* p);
    std::array<std::uint32_t, 5> state_;
    std::array<u8, 64> pending_{};
    std::uint64_t length_ = 0;
};

struct Digests {
    std::uint32_t crc32 = 0;
    Md5Sum md5{};
    Sha1Sum sha1{};
};

// All three of `bytes`.
Digests digestsOf(std::span<const u8> bytes);
// The three fed piece by piece, as a file is read.
class DigestsOf {
public:
    void add(std::span<const u8> bytes);
    Digests finish();

private:
    std::uint32_t crc_ = 0;
    Md5 md5_;
    Sha1 sha1_;
};

Sha1Sum sha1Of(std::span<const u8> bytes);

// Lower-case hexadecimal, as sha1sum and DAT files write sums.
std::string hexOf(std::span<const u8> bytes);

}  // namespace archive
