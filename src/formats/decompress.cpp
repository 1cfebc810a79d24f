#include "formats/decompress.h"

#include <bzlib.h>
#include <zip.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "formats/lazy_library.h"

namespace {

// libzip's functions, loaded with the library on first need.
struct ZipApi {
    decltype(&zip_error_init) errorInit;
    decltype(&zip_error_fini) errorFini;
    decltype(&zip_source_buffer_create) sourceBufferCreate;
    decltype(&zip_source_free) sourceFree;
    decltype(&zip_open_from_source) openFromSource;
    decltype(&zip_discard) discard;
    decltype(&zip_get_num_entries) getNumEntries;
    decltype(&zip_get_name) getName;
    decltype(&zip_stat_init) statInit;
    decltype(&zip_stat_index) statIndex;
    decltype(&zip_fopen_index) fopenIndex;
    decltype(&zip_fread) fread;
    decltype(&zip_fclose) fclose;
};

ZipApi loadedZip{};

const ZipApi* zipApi() {
    static const bool ready = [] {
        static LazyLibrary lib(kZipSoname);
        ZipApi& z = loadedZip;
        return lib.bind(z.errorInit, "zip_error_init") && lib.bind(z.errorFini, "zip_error_fini") &&
               lib.bind(z.sourceBufferCreate, "zip_source_buffer_create") &&
               lib.bind(z.sourceFree, "zip_source_free") && lib.bind(z.openFromSource, "zip_open_from_source") &&
               lib.bind(z.discard, "zip_discard") && lib.bind(z.getNumEntries, "zip_get_num_entries") &&
               lib.bind(z.getName, "zip_get_name") && lib.bind(z.statInit, "zip_stat_init") &&
               lib.bind(z.statIndex, "zip_stat_index") && lib.bind(z.fopenIndex, "zip_fopen_index") &&
               lib.bind(z.fread, "zip_fread") && lib.bind(z.fclose, "zip_fclose");
    }();
    return ready ? &loadedZip : nullptr;
}

constexpr std::size_t kChunk = 64 * 1024;

// Output grows a chunk at a time up to `cap`; one byte beyond tells that
// the data goes on.
struct Sink {
    std::vector<u8>& out;
    std::size_t cap;
    std::size_t used = 0;

    // Room for the next step: where to write and how much.
    std::pair<u8*, std::size_t> room() {
        if (used == out.size()) out.resize(std::min(cap + 1, used + kChunk));
        return {out.data() + used, out.size() - used};
    }
    bool full() const { return used > cap; }
};

// zlib's inflater, for a gzip file (window bits 15 + 16) or a bare zlib
// stream (15).
struct ZStream {
    z_stream z{};
    bool open = false;
    explicit ZStream(int windowBits) { open = inflateInit2(&z, windowBits) == Z_OK; }
    ~ZStream() {
        if (open) inflateEnd(&z);
    }
};

struct BzStream {
    bz_stream bz{};
    bool open = false;
    BzStream() { open = BZ2_bzDecompressInit(&bz, 0, 0) == BZ_OK; }
    ~BzStream() {
        if (open) BZ2_bzDecompressEnd(&bz);
    }
};

Expanded finish(Expanded result, const Sink& sink, bool ended) {
    if (sink.full()) {
        result.status = ExpandStatus::TooLarge;
        result.bytes.clear();
    } else if (ended) {
        result.status = ExpandStatus::Ok;
        result.bytes.resize(sink.used);
    } else {
        result.bytes.clear();
    }
    return result;
}

// The source of an archive until the archive takes it over.
struct ZipSource {
    zip_source_t* source = nullptr;
    ~ZipSource() {
        if (source != nullptr) loadedZip.sourceFree(source);
    }
};

struct ZipArchive {
    zip_t* archive = nullptr;
    ~ZipArchive() {
        if (archive != nullptr) loadedZip.discard(archive);
    }
};

struct ZipFile {
    zip_file_t* file = nullptr;
    ~ZipFile() {
        if (file != nullptr) loadedZip.fclose(file);
    }
};

// Reads all `n` bytes of `file` into `out`; false when it has fewer.
bool readAll(zip_file_t* file, u8* out, std::size_t n) {
    for (std::size_t got = 0; got < n;) {
        const zip_int64_t step = loadedZip.fread(file, out + got, n - got);
        if (step <= 0) return false;
        got += static_cast<std::size_t>(step);
    }
    return true;
}

// A member deflated, as nearly all are, expanded by libdeflate in one call
// into a buffer of the size the archive gives and checked against its
// CRC-32. None for any other member, and for one that fails here: libzip
// then reads it and says what is wrong in its own way.
std::optional<Expanded> readDeflated(zip_t* archive, zip_uint64_t index, std::size_t cap, const Libdeflate& deflate) {
    zip_stat_t stat;
    loadedZip.statInit(&stat);
    constexpr zip_uint64_t kNeeded = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC | ZIP_STAT_ENCRYPTION_METHOD;
    if (loadedZip.statIndex(archive, index, 0, &stat) != 0 || (stat.valid & kNeeded) != kNeeded) return std::nullopt;
    if (stat.comp_method != ZIP_CM_DEFLATE || stat.encryption_method != ZIP_EM_NONE || stat.size > cap) return std::nullopt;
    const ZipFile member{loadedZip.fopenIndex(archive, index, ZIP_FL_COMPRESSED)};
    if (member.file == nullptr) return std::nullopt;
    std::vector<u8> packed(stat.comp_size);
    Expanded result{.status = ExpandStatus::Ok, .bytes = std::vector<u8>(stat.size)};
    if (!readAll(member.file, packed.data(), packed.size()) || !deflate.inflate(packed, result.bytes) ||
        deflate.crc32(0, result.bytes) != stat.crc)
        return std::nullopt;
    return result;
}

Expanded readZipFile(zip_t* archive, zip_uint64_t index, std::size_t cap, const Libdeflate* deflate) {
    if (deflate != nullptr)
        if (std::optional<Expanded> quick = readDeflated(archive, index, cap, *deflate)) return std::move(*quick);
    Expanded result;
    const ZipFile member{loadedZip.fopenIndex(archive, index, 0)};
    if (member.file == nullptr) return result;
    Sink sink{result.bytes, cap};
    while (!sink.full()) {
        const auto [at, size] = sink.room();
        const zip_int64_t n = loadedZip.fread(member.file, at, size);
        if (n < 0) return finish(std::move(result), sink, false);
        if (n == 0) break;
        sink.used += static_cast<std::size_t>(n);
    }
    return finish(std::move(result), sink, true);
}

}  // namespace

Compression compressionOf(std::span<const u8> b) {
    if (b.size() >= 2 && b[0] == 0x1F && b[1] == 0x8B) return Compression::Gzip;
    if (b.size() >= 4 && b[0] == 'B' && b[1] == 'Z' && b[2] == 'h' && b[3] >= '1' && b[3] <= '9')
        return Compression::Bzip2;
    if (b.size() >= 4 && b[0] == 'P' && b[1] == 'K' && b[2] == 3 && b[3] == 4) return Compression::Zip;
    return Compression::None;
}

namespace {

// The whole of a zlib or gzip stream; with `members`, the gzip members that
// follow the first one too.
Expanded inflateAll(std::span<const u8> bytes, std::size_t cap, int windowBits, bool members) {
    Expanded result;
    ZStream s(windowBits);
    if (!s.open) return result;
    Sink sink{result.bytes, cap};
    s.z.next_in = const_cast<Bytef*>(bytes.data());
    s.z.avail_in = static_cast<uInt>(bytes.size());
    bool ended = false;
    while (!sink.full()) {
        const auto [at, size] = sink.room();
        s.z.next_out = at;
        s.z.avail_out = static_cast<uInt>(size);
        const int rc = inflate(&s.z, Z_NO_FLUSH);
        sink.used += size - s.z.avail_out;
        if (rc == Z_STREAM_END) {
            ended = true;
            // Another member may follow; anything else behind is ignored.
            if (!members || s.z.avail_in < 2 || s.z.next_in[0] != 0x1F || s.z.next_in[1] != 0x8B) break;
            inflateReset(&s.z);
            ended = false;
        } else if (rc != Z_OK && !(rc == Z_BUF_ERROR && s.z.avail_out == 0)) {
            break;
        }
    }
    return finish(std::move(result), sink, ended);
}

}  // namespace

Expanded gunzip(std::span<const u8> bytes, std::size_t cap) { return inflateAll(bytes, cap, 15 + 16, true); }

Expanded inflateZlib(std::span<const u8> bytes, std::size_t cap) { return inflateAll(bytes, cap, 15, false); }

Expanded bunzip2(std::span<const u8> bytes, std::size_t cap) {
    Expanded result;
    auto s = std::make_unique<BzStream>();
    if (!s->open) return result;
    Sink sink{result.bytes, cap};
    s->bz.next_in = const_cast<char*>(reinterpret_cast<const char*>(bytes.data()));
    s->bz.avail_in = static_cast<unsigned>(bytes.size());
    bool ended = false;
    while (!sink.full()) {
        const auto [at, size] = sink.room();
        s->bz.next_out = reinterpret_cast<char*>(at);
        s->bz.avail_out = static_cast<unsigned>(size);
        const int rc = BZ2_bzDecompress(&s->bz);
        sink.used += size - s->bz.avail_out;
        if (rc == BZ_STREAM_END) {
            ended = true;
            // Streams may follow one another, as bzip2 writes them for parallel runs.
            if (compressionOf({reinterpret_cast<const u8*>(s->bz.next_in), s->bz.avail_in}) != Compression::Bzip2)
                break;
            const char* next = s->bz.next_in;
            const unsigned left = s->bz.avail_in;
            s = std::make_unique<BzStream>();
            if (!s->open) break;
            s->bz.next_in = const_cast<char*>(next);
            s->bz.avail_in = left;
            ended = false;
        } else if (rc != BZ_OK || (s->bz.avail_in == 0 && s->bz.avail_out != 0)) {
            break;
        }
    }
    return finish(std::move(result), sink, ended);
}

bool forEachZipMember(std::span<const u8> bytes, std::size_t cap, std::size_t maxFiles,
                      const std::function<bool(ZipMember&)>& visit, const Libdeflate* deflate) {
    const ZipApi* z = zipApi();
    if (z == nullptr) return false;
    zip_error_t error;
    z->errorInit(&error);
    ZipSource source{z->sourceBufferCreate(bytes.data(), bytes.size(), 0, &error)};
    z->errorFini(&error);
    if (source.source == nullptr) return false;
    ZipArchive zip{z->openFromSource(source.source, ZIP_RDONLY, nullptr)};
    if (zip.archive == nullptr) return false;
    source.source = nullptr;  // the archive owns it now
    const zip_int64_t count = z->getNumEntries(zip.archive, 0);
    std::size_t handed = 0;
    for (zip_int64_t i = 0; i < count && handed < maxFiles; ++i) {
        const char* name = z->getName(zip.archive, static_cast<zip_uint64_t>(i), 0);
        if (name == nullptr || (*name != 0 && name[std::strlen(name) - 1] == '/')) continue;
        ZipMember member{name, readZipFile(zip.archive, static_cast<zip_uint64_t>(i), cap, deflate)};
        ++handed;
        if (visit(member)) break;
    }
    return true;
}

bool zipReaderLoads() { return zipApi() != nullptr; }
