// The three sums from each place they come from: libcrypto and libdeflate,
// and our own code and zlib when those cannot be loaded. The sums to match
// are the published ones (RFC 1321, FIPS 180) and Python's hashlib and zlib
// for lengths on each side of the 64-byte blocks and the pieces fed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/libdeflate.h"
#include "index/digests.h"
#include "index/libcrypto.h"

namespace {

using archive::Libcrypto;

// Where the sums come from; none: our own code and zlib.
struct Sources {
    const Libcrypto* crypto;
    const Libdeflate* deflate;
    std::string what;
};

struct Case {
    std::vector<u8> bytes;
    const char* md5;
    const char* sha1;
    std::uint32_t crc32;
};

std::vector<u8> textBytes(const std::string& text) { return std::vector<u8>(text.begin(), text.end()); }

// Byte i is i * 7, modulo 256.
std::vector<u8> pattern(std::size_t n) {
    std::vector<u8> bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<u8>(i * 7);
    return bytes;
}

std::vector<Case> cases() {
    return {
        {textBytes("abc"), "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d", 0x352441c2},
        {textBytes("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"), "8215ef0796a20bcaaae116d3876c664a",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1", 0x171a3f5f},
        {textBytes(std::string(1000000, 'a')), "7707d6ae4e027c70eea2a935c2296f21",
         "34aa973cd4c4daa4f61eeb2bdbad27316534016f", 0xdc25bfbc},
        {pattern(0), "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709", 0},
        {pattern(1), "93b885adfe0da089cdf634904fd59f71", "5ba93c9db0cff93f52b521d7420e43f6eda2784f", 0xd202ef8d},
        {pattern(55), "8d24280288a696559fd8d5aa1b6d8c6e", "aecd1643c9903b9bae8cb94f53c50f8a4e18605b", 0xd551cbc6},
        {pattern(56), "ef2c72b7254c92459e498eddd4ace573", "f5d65c621c02cc8e785159feff8088e3072da1bc", 0x3a6f6a75},
        {pattern(63), "c4c8c6d513f4e1604eb18508a1769364", "4952f0fe097e4d6410ae9eab4855aa836caf3bff", 0xfd395ff8},
        {pattern(64), "a2fcb39a253b9b785b1f97518fa37683", "1e17ae1fc093e5daca033553c97a5192ca164486", 0xd324a7d4},
        {pattern(65), "e49fe82d0bb12967a196c85de313e446", "ac44f5dbe3e9b5d2733fc9537fcad715c3c20bc3", 0xc80b1f57},
        {pattern(119), "1640deea49ebb258ec6ede18d4b2d2d7", "b4a4e69060d0b1e7e8ebbf7041a4211c63438b57", 0x638e720e},
        {pattern(1000), "de809ff794e91b68f9e91a2b7030bcb0", "38f3aa587f4aa04965a359f9151092759b3a4c2a", 0x114ad5ff},
        {pattern(100000), "8cb7f568752be648376cd32a342006af", "db6498cdec44effeaa7284401972c6af8645d842", 0x0eaf0153},
    };
}

// Every case from `from`, whole, fed in pieces that straddle the blocks,
// and SHA-1 alone.
void expectSums(const Sources& from) {
    const Libcrypto* crypto = from.crypto;
    for (const Case& c : cases()) {
        const std::string what = from.what + ", " + std::to_string(c.bytes.size()) + " bytes";
        const archive::Digests whole = archive::digestsOf(c.bytes, crypto, from.deflate);
        EXPECT_EQ(archive::hexOf(whole.md5), c.md5) << what;
        EXPECT_EQ(archive::hexOf(whole.sha1), c.sha1) << what;
        EXPECT_EQ(whole.crc32, c.crc32) << what;
        archive::DigestsOf pieces(crypto, from.deflate);
        for (std::size_t at = 0; at < c.bytes.size(); at += 37)
            pieces.add(std::span(c.bytes).subspan(at, std::min<std::size_t>(37, c.bytes.size() - at)));
        const archive::Digests fed = pieces.finish();
        EXPECT_EQ(archive::hexOf(fed.md5), c.md5) << what << " in pieces";
        EXPECT_EQ(archive::hexOf(fed.sha1), c.sha1) << what << " in pieces";
        EXPECT_EQ(fed.crc32, c.crc32) << what << " in pieces";
        EXPECT_EQ(archive::hexOf(archive::sha1Of(c.bytes, crypto)), c.sha1) << what << ", SHA-1 alone";
    }
}

TEST(Digests, LibrarySums) {
    const auto crypto = Libcrypto::open(archive::kLibcryptoSoname);
    const auto deflate = Libdeflate::open(kDeflateSoname);
    ASSERT_NE(crypto, nullptr) << archive::kLibcryptoSoname << " (libssl3) should be installed";
    ASSERT_NE(deflate, nullptr) << kDeflateSoname << " (libdeflate0) should be installed";
    expectSums({crypto.get(), deflate.get(), "libcrypto and libdeflate"});
    // The ones the index uses are those libraries too.
    EXPECT_NE(Libcrypto::shared(), nullptr);
    EXPECT_NE(Libdeflate::shared(), nullptr);
}

// Libraries that are not there, and ones without the functions wanted.
TEST(Digests, WithoutTheLibrariesOurOwnSumsAndZlibsStandIn) {
    for (const char* soname : {"libkelmot-no-such-library.so.3", "libz.so.1"}) {
        const auto crypto = Libcrypto::open(soname);
        const auto deflate = Libdeflate::open(soname);
        EXPECT_EQ(crypto, nullptr) << soname;
        EXPECT_EQ(deflate, nullptr) << soname;
        expectSums({crypto.get(), deflate.get(), soname});
    }
}

}  // namespace
