/*
 * Computes CRC-32, MD5 and SHA-1 over bytes that arrive in pieces. DigestsOf passes each piece to
 * the CRC and to one pair of sums, either the classes here or libcrypto's, chosen once at
 * construction. The MD5 and SHA-1 here share `feed`, which gathers 64-byte blocks, and `padding`,
 * which ends the message; they differ in byte order, rounds and size of state. Their finish pads
 * through add and so changes the state: call it once, after the last add, and take a new object
 * for another message.
 */
#include "index/digests.h"

#include <zlib.h>

#include <bit>
#include <cstring>

namespace archive {

namespace {

// Each byte is widened before its shift, so 0x80 and above stay unsigned when moved up by 24.
// Bytes 01 02 03 04 give 0x04030201.
std::uint32_t loadLittle(const u8* p) {
    return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

// The same bytes 01 02 03 04 give 0x01020304 here, the order SHA-1 reads its words in.
std::uint32_t loadBig(const u8* p) {
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | std::uint32_t{p[3]};
}

// Feeds whole 64-byte blocks to `block`, keeping the rest in `pending`
// (whose fill is `length` modulo 64).
template <class Block>
void feed(std::array<u8, 64>& pending, std::uint64_t& length, std::span<const u8> bytes, Block&& block) {
    // Nothing to add (and an empty span's data may be null, which memcpy
    // must never be given).
    if (bytes.empty()) return;
    // Taken before the length grows, since it says where in `pending` the new bytes go.
    std::size_t fill = length % 64;
    length += bytes.size();
    std::size_t at = 0;
    // With 60 bytes pending and 10 coming, 4 complete the block and the other 6 are left in
    // `pending` at the end.
    if (fill > 0) {
        const std::size_t take = std::min(bytes.size(), 64 - fill);
        std::memcpy(pending.data() + fill, bytes.data(), take);
        at = take;
        if (fill + take < 64) return;
        block(pending.data());
    }
    // Whole blocks are read straight from the caller's bytes, without a copy into `pending`.
    for (; at + 64 <= bytes.size(); at += 64) block(bytes.data() + at);
    std::memcpy(pending.data(), bytes.data() + at, bytes.size() - at);
}

// The padding both sums end with: 0x80, zeros, then the length in bits
// in 8 bytes, little-endian for MD5 and big-endian for SHA-1.
std::array<u8, 72> padding(std::uint64_t length, bool bigEndian, std::size_t& size) {
    std::array<u8, 72> pad{};
    pad[0] = 0x80;
    const std::size_t fill = length % 64;
    // The 8 length bytes must end a block. A fill of 55 gives 1 + 8 = 9 bytes; at 56 the 0x80 and
    // the length no longer fit, so the padding runs on through another block, 64 + 8 = 72 bytes,
    // the largest size and that of the array.
    size = (fill < 56 ? 56 - fill : 120 - fill) + 8;
    const std::uint64_t bits = length * 8;
    for (int i = 0; i < 8; ++i) {
        const int shift = bigEndian ? 56 - 8 * i : 8 * i;
        pad[size - 8 + static_cast<std::size_t>(i)] = static_cast<u8>(bits >> shift);
    }
    return pad;
}

// MD5's per-round shifts and sines (RFC 1321).
constexpr int kMd5Shift[16] = {7, 12, 17, 22, 5, 9, 14, 20, 4, 11, 16, 23, 6, 10, 15, 21};
constexpr std::uint32_t kMd5Sine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

}  // namespace

Md5::Md5() : state_{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476} {}

// `p` must give 64 readable bytes but needs no alignment, as words are loaded byte by byte. The
// rounds work on copies, which are added to the state at the end.
void Md5::block(const u8* p) {
    std::uint32_t m[16];
    for (int i = 0; i < 16; ++i) m[i] = loadLittle(p + 4 * i);
    // Named one by one: the lambdas below may not capture structured bindings
    // in every compiler this builds with.
    std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    // The sum is taken before the words move along, because `a` is overwritten first; `b` can be
    // added to in place since `c` has its old value by then. `f` was computed at the call, from
    // the words as they were. The shift goes by round and position: i = 17 gives index 4 + 1, a
    // rotation by 9.
    const auto step = [&](std::uint32_t f, int i, int g) {
        const std::uint32_t sum = a + f + kMd5Sine[i] + m[g];
        a = d;
        d = c;
        c = b;
        b += std::rotl(sum, kMd5Shift[(i / 16) * 4 + i % 4]);
    };
    // The four rounds, each with its own function and order of words.
    for (int i = 0; i < 16; ++i) step(d ^ (b & (c ^ d)), i, i);
    // Word numbers here run 1, 6, 11 and so on (5 * 16 + 1 = 81, and 81 % 16 = 1). The factors 5,
    // 3 and 7 are odd, so each round still reads every word once.
    for (int i = 16; i < 32; ++i) step(c ^ (d & (b ^ c)), i, (5 * i + 1) % 16);
    for (int i = 32; i < 48; ++i) step(b ^ c ^ d, i, (3 * i + 5) % 16);
    for (int i = 48; i < 64; ++i) step(c ^ (b | ~d), i, (7 * i) % 16);
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
}

void Md5::add(std::span<const u8> bytes) {
    feed(pending_, length_, bytes, [this](const u8* p) { block(p); });
}

Md5Sum Md5::finish() {
    std::size_t size = 0;
    // The padding has to be made from the length before add raises it, so that it records the
    // message's bytes alone. It fills the last block exactly, so the add below leaves nothing
    // pending.
    const auto pad = padding(length_, false, size);
    add(std::span(pad.data(), size));
    Md5Sum sum;
    // Low byte first: sum[5] is bits 8 to 15 of state_[1].
    for (std::size_t i = 0; i < 16; ++i) sum[i] = static_cast<u8>(state_[i / 4] >> (8 * (i % 4)));
    return sum;
}

Sha1::Sha1() : state_{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476, 0xc3d2e1f0} {}

void Sha1::block(const u8* p) {
    // Four runs of twenty rounds, each with its own function and constant,
    // the schedule kept as a ring of sixteen words.
    std::uint32_t w[16];
    for (int i = 0; i < 16; ++i) w[i] = loadBig(p + 4 * i);
    std::uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3], e = state_[4];
    // Must be called once for each i, in rising order, because a new word overwrites the one
    // sixteen back. Counting back 3, 8, 14 and 16 words is the same in the ring as adding 13, 8, 2
    // and 0: word 16 is made from slots 13, 8, 2 and 0, and goes into slot 0.
    const auto word = [&w](int i) {
        if (i < 16) return w[i];
        const std::uint32_t next = std::rotl(w[(i + 13) & 15] ^ w[(i + 8) & 15] ^ w[(i + 2) & 15] ^ w[i & 15], 1);
        w[i & 15] = next;
        return next;
    };
    // `next` needs the old `a` and `e`, so it is computed before the words move along.
    const auto round = [&](std::uint32_t f, std::uint32_t k, int i) {
        const std::uint32_t next = std::rotl(a, 5) + f + e + k + word(i);
        e = d;
        d = c;
        c = std::rotl(b, 30);
        b = a;
        a = next;
    };
    for (int i = 0; i < 20; ++i) round(d ^ (b & (c ^ d)), 0x5a827999, i);
    for (int i = 20; i < 40; ++i) round(b ^ c ^ d, 0x6ed9eba1, i);
    // Each bit is the one that at least two of `b`, `c` and `d` share.
    for (int i = 40; i < 60; ++i) round((b & c) | (d & (b | c)), 0x8f1bbcdc, i);
    for (int i = 60; i < 80; ++i) round(b ^ c ^ d, 0xca62c1d6, i);
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
    state_[4] += e;
}

void Sha1::add(std::span<const u8> bytes) {
    feed(pending_, length_, bytes, [this](const u8* p) { block(p); });
}

Sha1Sum Sha1::finish() {
    std::size_t size = 0;
    const auto pad = padding(length_, true, size);
    add(std::span(pad.data(), size));
    Sha1Sum sum;
    // High byte first, unlike MD5: sum[0] is the top byte of state_[0].
    for (std::size_t i = 0; i < 20; ++i) sum[i] = static_cast<u8>(state_[i / 4] >> (24 - 8 * (i % 4)));
    return sum;
}

// Without a library the sums are our own. With one, making the two contexts can throw
// std::bad_alloc, and so can constructing a DigestsOf.
DigestsOf::Sums DigestsOf::sumsFrom(const Libcrypto* crypto) {
    if (crypto == nullptr) return OwnSums{};
    return LibrarySums{LibcryptoSum(*crypto, SumKind::Md5), LibcryptoSum(*crypto, SumKind::Sha1)};
}

DigestsOf::DigestsOf(const Libcrypto* crypto, const Libdeflate* deflate) : deflate_(deflate), sums_(sumsFrom(crypto)) {}

void DigestsOf::add(std::span<const u8> bytes) {
    // A piece at a time, each sum in turn while the piece is in the
    // processor's nearest cache (and zlib's length is an unsigned int).
    constexpr std::size_t kPiece = 16 * 1024;
    // The last piece is whatever is left: 40,000 bytes go as 16,384, 16,384 and 7,232. An empty
    // span runs no pass and changes nothing.
    for (std::size_t at = 0; at < bytes.size(); at += kPiece) {
        const auto piece = bytes.subspan(at, std::min(kPiece, bytes.size() - at));
        // The CRC so far goes in and the new one comes out, so where the pieces are cut does not
        // change the result.
        crc_ = deflate_ != nullptr ? deflate_->crc32(crc_, piece)
                                   : static_cast<std::uint32_t>(::crc32(crc_, piece.data(), static_cast<uInt>(piece.size())));
        std::visit([piece](auto& sums) {
            sums.md5.add(piece);
            sums.sha1.add(piece);
        }, sums_);
    }
}

// The CRC needs no closing step, but both other sums are ended here, so nothing may be added
// afterwards.
Digests DigestsOf::finish() {
    Digests d{.crc32 = crc_, .md5 = {}, .sha1 = {}};
    if (auto* own = std::get_if<OwnSums>(&sums_)) {
        d.md5 = own->md5.finish();
        d.sha1 = own->sha1.finish();
    } else {
        auto& library = std::get<LibrarySums>(sums_);
        library.md5.finish(d.md5.data());
        library.sha1.finish(d.sha1.data());
    }
    return d;
}

Digests digestsOf(std::span<const u8> bytes, const Libcrypto* crypto, const Libdeflate* deflate) {
    DigestsOf sums(crypto, deflate);
    sums.add(bytes);
    return sums.finish();
}

Sha1Sum sha1Of(std::span<const u8> bytes, const Libcrypto* crypto) {
    Sha1Sum sum;
    // When the library's call fails, whatever it left in `sum` is dropped and the bytes are summed
    // again by our own code.
    if (crypto != nullptr && crypto->sum(SumKind::Sha1, bytes, sum.data())) return sum;
    Sha1 own;
    own.add(bytes);
    return own.finish();
}

std::string hexOf(std::span<const u8> bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    // High half first, and two digits even for small values: 0x0a gives "0a".
    for (const u8 b : bytes) {
        hex += kDigits[b >> 4];
        hex += kDigits[b & 15];
    }
    return hex;
}

}  // namespace archive
