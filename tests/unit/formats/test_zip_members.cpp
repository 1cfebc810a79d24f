// A zip archive's files read with libdeflate where it loads and by libzip
// alone where it does not: the same files, bytes and verdicts either way,
// damaged ones included; and libdeflate's one-call expanding takes only a
// whole stream of exactly the length asked for.
#include <gtest/gtest.h>

#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "container_helpers.h"
#include "formats/decompress.h"
#include "formats/lazy_library.h"
#include "formats/libdeflate.h"

using namespace containers;

namespace {

// Text that deflates well, as a listing or an image's empty sectors do.
std::vector<u8> text(std::size_t n) {
    std::vector<u8> bytes(n);
    for (std::size_t i = 0; i < n; ++i) bytes[i] = static_cast<u8>("10 PRINT \"HELLO\": GO TO 10\r"[i % 27] + i / 4096);
    return bytes;
}

// Spoils the field `offset` bytes into every record that starts with
// `signature`: the CRC-32 is 14 bytes into a local header and 16 into an
// entry of the central directory.
void flipField(std::vector<u8>& zip, const char* signature, std::size_t offset) {
    for (std::size_t at = 0; at + 4 <= zip.size(); ++at)
        if (std::memcmp(zip.data() + at, signature, 4) == 0) zip[at + offset] ^= 0x5A;
}

struct Read {
    std::string name;
    ExpandStatus status;
    std::vector<u8> bytes;
    bool operator==(const Read&) const = default;
};

void PrintTo(const Read& r, std::ostream* os) {
    *os << r.name << ": status " << static_cast<int>(r.status) << ", " << r.bytes.size() << " bytes";
}

std::vector<Read> members(const std::vector<u8>& zip, std::size_t cap, const Libdeflate* deflate) {
    std::vector<Read> out;
    forEachZipMember(
        zip, cap, 10,
        [&out](ZipMember& m) {
            out.push_back({m.name, m.content.status, m.content.bytes});
            return false;
        },
        deflate);
    return out;
}

TEST(ZipMembers, LibdeflateAndLibzipReadTheSame) {
    const Libdeflate* deflate = Libdeflate::shared();
    ASSERT_NE(deflate, nullptr) << kDeflateSoname << " (libdeflate0) should be installed";
    const std::vector<u8> big = text(200000);
    std::vector<u8> badCrc = zipOf({{"a.tap", big}, {"b.tap", text(300)}});
    flipField(badCrc, "PK\x03\x04", 14);
    flipField(badCrc, "PK\x01\x02", 16);
    std::vector<u8> badData = zipOf({{"a.tap", big}});
    badData[badData.size() / 3] ^= 0xFF;
    struct Case {
        const char* what;
        std::vector<u8> zip;
        std::size_t cap;
        std::vector<ExpandStatus> statuses;
    };
    const Case cases[] = {
        {"deflated files and a stored one", zipOf({{"a.tap", big}, {"hi.txt", {'h', 'i'}}, {"b.tap", text(5000)}}), 1 << 20,
         {ExpandStatus::Ok, ExpandStatus::Ok, ExpandStatus::Ok}},
        {"exactly the cap", zipOf({{"a.tap", big}}), big.size(), {ExpandStatus::Ok}},
        {"a byte beyond the cap", zipOf({{"a.tap", big}}), big.size() - 1, {ExpandStatus::TooLarge}},
        {"CRC-32s that are wrong", badCrc, 1 << 20, {ExpandStatus::Damaged, ExpandStatus::Damaged}},
        {"deflated bytes damaged", badData, 1 << 20, {ExpandStatus::Damaged}},
    };
    for (const Case& c : cases) {
        const std::vector<Read> quick = members(c.zip, c.cap, deflate), plain = members(c.zip, c.cap, nullptr);
        EXPECT_EQ(quick, plain) << c.what;
        std::vector<ExpandStatus> statuses;
        for (const Read& r : quick) statuses.push_back(r.status);
        EXPECT_EQ(statuses, c.statuses) << c.what;
    }
    const std::vector<Read> read = members(cases[0].zip, 1 << 20, deflate);
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[0].name, "a.tap");
    EXPECT_EQ(read[0].bytes, big);
}

TEST(ZipMembers, LibdeflateExpandsExactlyTheLengthAsked) {
    const Libdeflate* deflate = Libdeflate::shared();
    ASSERT_NE(deflate, nullptr);
    const std::vector<u8> bytes = text(70000), packed = rawDeflateOf(bytes);
    // (A stream with a byte changed may well still expand, to other bytes:
    // the CRC-32 tells those, as above.)
    const std::vector<u8> cut(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packed.size() / 2));
    struct Case {
        const char* what;
        const std::vector<u8>& stream;
        std::size_t length;
        bool expands;
    };
    const Case cases[] = {
        {"the length it has", packed, bytes.size(), true},
        {"a byte more", packed, bytes.size() + 1, false},
        {"a byte less", packed, bytes.size() - 1, false},
        {"a stream cut short", cut, bytes.size(), false},
    };
    for (const Case& c : cases) {
        std::vector<u8> out(c.length);
        EXPECT_EQ(deflate->inflate(c.stream, out), c.expands) << c.what;
        if (c.expands) {
            EXPECT_EQ(out, bytes) << c.what;
        }
    }
    EXPECT_EQ(deflate->crc32(0, bytes), crc32(0, bytes.data(), static_cast<uInt>(bytes.size())));
    EXPECT_EQ(Libdeflate::open("libkelmot-no-such-library.so.0"), nullptr);
}

}  // namespace
