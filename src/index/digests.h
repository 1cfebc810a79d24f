// The three sums a collection is compared by: CRC-32, MD5 and SHA-1, as
// TOSEC's DAT files give them. All three come from one pass over the bytes.
// CRC-32 is libdeflate's where it loads, else zlib's. MD5 and SHA-1 are
// libcrypto's where it loads (several times faster: hashing is most of an
// index's time), else small ones of our own (RFC 1321, FIPS 180-4), so that
// an index never needs it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "formats/libdeflate.h"
#include "index/libcrypto.h"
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

// The three fed piece by piece, as a file is read: MD5 and SHA-1 from
// `crypto`, or from our own code when it is none; CRC-32 from `deflate`,
// or zlib when it is none.
class DigestsOf {
public:
    explicit DigestsOf(const Libcrypto* crypto = Libcrypto::shared(), const Libdeflate* deflate = Libdeflate::shared());
    void add(std::span<const u8> bytes);
    Digests finish();

private:
    struct OwnSums {
        Md5 md5;
        Sha1 sha1;
    };
    struct LibrarySums {
        LibcryptoSum md5, sha1;
    };
    using Sums = std::variant<OwnSums, LibrarySums>;
    static Sums sumsFrom(const Libcrypto* crypto);

    const Libdeflate* deflate_;
    std::uint32_t crc_ = 0;
    Sums sums_;
};

// All three of `bytes`.
Digests digestsOf(std::span<const u8> bytes, const Libcrypto* crypto = Libcrypto::shared(),
                  const Libdeflate* deflate = Libdeflate::shared());

Sha1Sum sha1Of(std::span<const u8> bytes, const Libcrypto* crypto = Libcrypto::shared());

// Lower-case hexadecimal, as sha1sum and DAT files write sums.
std::string hexOf(std::span<const u8> bytes);

}  // namespace archive
