// Opening a container: recognition by content (the extension only as a
// tie-breaker), HoBeta exactly as before, compressed files and the caps.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>

#include "container_helpers.h"
#include "formats/detect.h"
#include "formats/hobeta.h"

using namespace containers;

namespace {

const std::vector<u8> kProgram = {0x00, 0x0A, 0x02, 0x00, 0xFB, 0x0D};  // 10 CLS

std::vector<u8> hobeta(const std::vector<u8>& body, u16 start, u16 length, u8 type = 'B', int sumDelta = 0) {
    HoHdr h{};
    std::memcpy(h.file.name, "prog    ", 8);
    h.file.type = type;
    h.file.start = start;
    h.file.length = length;
    h.checkSum = static_cast<u16>(checkSum(h) + sumDelta);
    u8 raw[kHoHdrSize];
    encodeHeader(h, raw);
    return concat({std::vector<u8>(raw, raw + kHoHdrSize), body});
}

OpenResult openBytes(const std::vector<u8>& bytes, const std::string& name, OpenOptions options = {}) {
    return openContainerBytes(bytes, name, name, options);
}

TEST(Detect, HoBetaFilesAsBefore) {
    struct Case {
        const char* what;
        std::vector<u8> file;
        bool force;
        std::string error;  // empty: opens
    };
    const Case cases[] = {
        {"valid", hobeta(kProgram, 6, 6), false, ""},
        {"no program", hobeta({}, 6, 6), false, "x: no BASIC program after the header"},
        {"a program of no bytes", hobeta(kProgram, 0, 0), false, "x: the header gives the BASIC program no bytes"},
        {"wrong checksum", hobeta(kProgram, 6, 6, 'B', 1), false, "x isn't HoBeta Basic file"},
        {"wrong checksum, forced", hobeta(kProgram, 6, 6, 'B', 1), true, ""},
        {"wrong checksum, forced, code file", hobeta(kProgram, 6, 6, 'C', 1), true, "x isn't HoBeta Basic file"},
        {"wrong checksum, forced, length past the end", hobeta(kProgram, 6, 7, 'B', 1), true,
         "x isn't HoBeta Basic file"},
        {"wrong checksum, forced, start past the end", hobeta(kProgram, 900, 6, 'B', 1), true,
         "x isn't HoBeta Basic file"},
        {"valid code file", hobeta(kProgram, 6, 6, 'C'), false, "x isn't HoBeta Basic file"},
        {"empty", {}, true, "x isn't HoBeta Basic file"},
        {"text", {'h', 'e', 'l', 'l', 'o', '\n'}, true, "x isn't HoBeta Basic file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenOptions options;
        options.force = c.force;
        const OpenResult r = openBytes(c.file, "x", options);
        EXPECT_EQ(r.error, c.error);
        ASSERT_EQ(r.catalogue.has_value(), c.error.empty());
        if (!r.catalogue) continue;
        EXPECT_EQ(r.catalogue->format, "HoBeta");
        ASSERT_EQ(r.catalogue->entries.size(), 1u);
        HoHdr h = decodeHeader(*reinterpret_cast<const u8(*)[kHoHdrSize]>(c.file.data()));
        EXPECT_EQ(r.catalogue->entries[0].program.title, makeTitle(h, 6, 0));
        EXPECT_EQ(r.catalogue->entries[0].program.basic, kProgram);
        EXPECT_EQ(r.catalogue->warnings.empty(), !c.force);
    }
}

TEST(Detect, SameProgramAsTheHoBetaLoader) {
    const std::string path = fixtures().path("menu.hobeta");
    const OpenResult r = openContainer(path);
    const LoadedFile old = loadHoBeta(path.c_str());
    ASSERT_TRUE(r.catalogue.has_value());
    const Program& p = *r.catalogue->program(0);
    EXPECT_EQ(p.basic, old.program.basic);
    EXPECT_EQ(p.variables, old.program.variables);
    EXPECT_EQ(p.title, old.program.title);
    EXPECT_EQ(p.startLine, old.program.startLine);
    EXPECT_TRUE(p.file.known);
    EXPECT_EQ(p.file.inode, old.program.file.inode);
}

TEST(Detect, FilesThatCannotBeReadOrAreNothingKnown) {
    const std::string fifo = tempPath("fifo");
    std::filesystem::remove(fifo);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string dir = testing::TempDir();
    struct Case {
        std::string path, error;
    };
    const Case cases[] = {
        {dir, "Can't open file " + dir},
        {tempPath("missing"), "Can't open file " + tempPath("missing")},
        {fifo, fifo + " isn't HoBeta Basic file"},
        {"/dev/zero", "/dev/zero isn't HoBeta Basic file"},
        {writeFile("garbage", std::vector<u8>(5000, 0xE5)), tempPath("garbage") + " isn't HoBeta Basic file"},
        {writeFile("esc\x1B[2J", {}), tempPath("esc?[2J") + " isn't HoBeta Basic file"},
    };
    for (const Case& c : cases) {
        const OpenResult r = openContainer(c.path);
        EXPECT_FALSE(r.catalogue.has_value()) << c.path;
        EXPECT_EQ(r.error, c.error);
    }
}

TEST(Detect, ContentDecidesBeforeTheExtension) {
    const std::string trd = makeImage("trd", "content.trd", "-n menu menu.raw");
    const std::string scl = makeImage("scl", "content.scl", "-n menu menu.raw");
    struct Case {
        std::vector<u8> bytes;
        const char* name;
        const char* format;
    };
    const Case cases[] = {
        {readFile(trd), "disk.bin", "TR-DOS image"},
        {readFile(trd), "disk", "TR-DOS image"},
        {readFile(scl), "disk.trd", "SCL"},
        {readFile(fixtures().path("menu.tap")), "tape.bin", "tape"},
        {readFile(fixtures().path("menu.tap")), "tape.trd", "tape"},
        {readFile(fixtures().path("menu.hobeta")), "menu.trd", "HoBeta"},
        {readFile(fixtures().path("menu.hobeta")), "menu.tap", "HoBeta"},
    };
    for (const Case& c : cases) {
        const OpenResult r = openBytes(c.bytes, c.name);
        ASSERT_TRUE(r.catalogue.has_value()) << c.name << ": " << r.error;
        EXPECT_EQ(r.catalogue->format, c.format) << c.name;
        ASSERT_FALSE(r.catalogue->entries.empty());
        EXPECT_EQ(r.catalogue->entries[0].program.basic, fixtures().menu) << c.name;
    }
}

TEST(Detect, CompressedContainers) {
    const std::vector<u8> trd = readFile(makeImage("trd", "packed.trd", "-n menu menu.raw"));
    const std::vector<u8> tap = readFile(fixtures().path("menu.tap"));
    const std::vector<u8> garbage(3000, 0x5A);
    struct Case {
        const char* what;
        std::vector<u8> bytes;
        const char* name;
        const char* format;
        std::vector<std::string> warnings;
    };
    const Case cases[] = {
        {"gzip", gzipOf(trd), "disk.trd.gz", "TR-DOS image", {}},
        {"bzip2", bzip2Of(tap), "menu.tap.bz2", "tape", {}},
        {"gzip of two members", concat({gzipOf({trd.begin(), trd.begin() + 1000}), gzipOf({trd.begin() + 1000, trd.end()})}),
         "disk.gz", "TR-DOS image", {}},
        {"bzip2 of two streams", concat({bzip2Of({tap.begin(), tap.begin() + 100}), bzip2Of({tap.begin() + 100, tap.end()})}),
         "x.bz2", "tape", {}},
        {"zip", zipOf({{"menu.tap", tap}}), "menu.zip", "tape", {"read from menu.tap in the zip archive"}},
        {"zip whose first file is nothing known", zipOf({{"readme.txt", garbage}, {"disk.trd", trd}}), "x.zip",
         "TR-DOS image", {"read from disk.trd in the zip archive"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const OpenResult r = openBytes(c.bytes, c.name);
        ASSERT_TRUE(r.catalogue.has_value()) << r.error;
        EXPECT_EQ(r.catalogue->format, c.format);
        EXPECT_EQ(r.catalogue->warnings, c.warnings);
        ASSERT_NE(r.catalogue->program(0), nullptr);
        EXPECT_EQ(r.catalogue->program(0)->basic, fixtures().menu);
    }
}

TEST(Detect, DamagedAndOversizedCompressedFilesAreRefused) {
    const std::vector<u8> tap = readFile(fixtures().path("menu.tap"));
    const std::vector<u8> gz = gzipOf(tap);
    const std::vector<u8> bz = bzip2Of(tap);
    const std::vector<u8> zeros(2 * 1024 * 1024 + 1, 0);
    OpenOptions oneMB;
    oneMB.maxBytes = 1024 * 1024;
    struct Case {
        const char* what;
        std::vector<u8> bytes;
        OpenOptions options;
        std::string error;
    };
    const Case cases[] = {
        {"gzip cut short", {gz.begin(), gz.end() - 30}, {}, "x is a damaged gzip file"},
        {"gzip with a broken stream", concat({{gz.begin(), gz.begin() + 12}, std::vector<u8>(40, 0xFF)}), {}, "x is a damaged gzip file"},
        {"bzip2 cut short", {bz.begin(), bz.end() - 30}, {}, "x is a damaged bzip2 file"},
        {"zip signature only", {'P', 'K', 3, 4, 0, 0}, {}, "x is a damaged zip file"},
        {"zip of one file nothing knows", zipOf({{"a.txt", {'h', 'i'}}}), {}, "x isn't HoBeta Basic file"},
        {"zip of files nothing knows", zipOf({{"a.txt", {'h', 'i'}}, {"b.txt", {'h', 'o'}}}), {},
         "x: no file in the zip archive can be read"},
        {"bzip2 beyond the cap", bzip2Of(zeros), oneMB, "x expands to more than 1 MB"},
        {"zip beyond the cap", zipOf({{"zeros.trd", zeros}}), oneMB, "x expands to more than 1 MB"},
        {"gzip beyond the cap", gzipOf(zeros), oneMB, "x expands to more than 1 MB"},
    };
    for (const Case& c : cases) {
        const OpenResult r = openBytes(c.bytes, "x", c.options);
        EXPECT_FALSE(r.catalogue.has_value()) << c.what;
        EXPECT_EQ(r.error, c.error) << c.what;
    }
}

TEST(Detect, GzipExpandingBeyond64MBIsRefused) {
    const std::string path = writeFile("zeros.trd.gz", gzipOf(std::vector<u8>(kMaxContainerBytes + 1, 0)));
    const OpenResult r = openContainer(path);
    EXPECT_FALSE(r.catalogue.has_value());
    EXPECT_EQ(r.error, path + " expands to more than 64 MB");
}

TEST(Detect, FilesLargerThanTheCap) {
    OpenOptions small;
    small.maxBytes = 4096;
    std::vector<u8> bigHoBeta = readFile(fixtures().path("menu.hobeta"));
    bigHoBeta.resize(10000, 0);
    struct Case {
        const char* what;
        std::string path;
        std::string error;  // empty: opens
    };
    const Case cases[] = {
        {"HoBeta: only its start is needed", writeFile("big.hobeta", bigHoBeta), ""},
        {"disk image", writeFile("big.trd", std::vector<u8>(5000, 0)), tempPath("big.trd") + " is larger than 4096 bytes"},
        {"gzip", writeFile("big.gz", concat({{0x1F, 0x8B}, std::vector<u8>(5000, 0)})),
         tempPath("big.gz") + " is larger than 4096 bytes"},
        {"nothing known", writeFile("big.bin", std::vector<u8>(5000, 0xE5)), tempPath("big.bin") + " isn't HoBeta Basic file"},
    };
    for (const Case& c : cases) {
        const OpenResult r = openContainer(c.path, small);
        EXPECT_EQ(r.error, c.error) << c.what;
        EXPECT_EQ(r.catalogue.has_value(), c.error.empty()) << c.what;
    }
}

}  // namespace
