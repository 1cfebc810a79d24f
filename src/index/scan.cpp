/*
 * Turns one file into the rows an index keeps: a container for the file itself, then one for each
 * thing packed in it, with sums, format, entries and problems. scanFile reads the file up to a
 * size cap and hands the bytes to scanBytes, which goes by their compression to scanZip, to
 * scanPacked or to a plain open. In each case `record` turns the result of opening into the
 * container's fields. The file's own container stays at the front of the list, and members are
 * added behind it.
 */
#include "index/scan.h"

#include <fcntl.h>
#include <unistd.h>

#include "base/base_name.h"
#include "base/shown.h"
#include "export/listed_lines.h"
#include "formats/decompress.h"
#include "formats/detect.h"
#include "formats/input_detect.h"
#include "formats/input_format.h"
#include "formats/read_capped.h"

namespace archive {

namespace {

// The format a file's name gives, for a Spectrum file that did not open:
// the row whose extensions hold its extension, else the one for any file.
std::string formatByName(std::string_view name) {
    const std::string ext = extensionOf(innerName(name));
    for (const InputFormat& row : inputFormats()) {
        // Takes the blank-separated words one by one. For "abc de", `blank` is 3 and "de" remains;
        // then no blank is found, substr takes the whole word, and `words` becomes empty, which
        // ends the loop.
        for (std::string_view words = row.extensions; !words.empty();) {
            const std::size_t blank = words.find(' ');
            // The test for an empty extension keeps a name without one from matching an empty
            // word, such as two blanks in a row would give.
            if (words.substr(0, blank) == ext && !ext.empty()) return std::string(row.name);
            words = blank == std::string_view::npos ? std::string_view() : words.substr(blank + 1);
        }
    }
    return std::string(inputFormat(InputKind::Unknown).name);
}

// Empty both for a file that is not BASIC and for a program without an autostart line.
std::optional<std::int64_t> autostart(const CatalogueEntry& entry) {
    if (!entry.isBasic) return std::nullopt;
    const std::optional<u16> line = autostartOf(entry.program);
    return line ? std::optional<std::int64_t>(*line) : std::nullopt;
}

// A program is summed over its saved bytes, any other file over its code; a file with neither
// keeps an empty sum. Only a program gets line hashes.
ScannedEntry scannedEntry(const CatalogueEntry& entry, int number) {
    ScannedEntry e{.number = number,
                   .name = unpaddedName(entry),
                   .type = entry.type,
                   .length = entry.totalSize,
                   .programLength = entry.isBasic ? std::optional<std::int64_t>(entry.programSize) : std::nullopt,
                   .autostart = autostart(entry),
                   .deleted = entry.deleted,
                   .sha1 = std::nullopt,
                   .program = std::nullopt};
    if (entry.isBasic) {
        // These must be the same bytes that findInIndex sums, or a program would not be found
        // under its own SHA-1.
        const std::vector<u8> saved = savedBytes(entry.program);
        e.sha1 = hexOf(sha1Of(saved));
        e.program = ScannedProgram{std::string(entry.program.dialect->name), lineHashesOf(entry.program)};
    } else if (!entry.code.empty()) {
        e.sha1 = hexOf(sha1Of(entry.code));
    }
    return e;
}

// What is wrong with a container that opened: its warnings ("tape cut
// short"), then each file's missing data; empty when nothing is.
std::string damageOf(const Catalogue& catalogue) {
    std::string damage;
    // The separator goes in only once there is text before it, so two problems read "first;
    // second".
    const auto add = [&damage](const std::string& what) { damage += (damage.empty() ? "" : "; ") + what; };
    for (const std::string& warning : catalogue.warnings) add(warning);
    for (const CatalogueEntry& entry : catalogue.entries)
        if (entry.missing) add(unpaddedName(entry) + ": " + describeMissing(*entry.missing));
    return damage;
}

// What opening a container gave, into its row: its format and files, or
// what was wrong. `number` counts the files of the whole file, as --list
// numbers a zip's.
void record(ScannedContainer& c, OpenResult& opened, std::string_view name, int& number, ScannedFile& file) {
    if (opened.catalogue) {
        c.format = opened.catalogue->format;
        // Raised before use, so the first file is 1. When a zip's first member holds 3 files, the
        // second member's begin at 4.
        for (const CatalogueEntry& entry : opened.catalogue->entries) c.entries.push_back(scannedEntry(entry, ++number));
        if (const std::string damage = damageOf(*opened.catalogue); !damage.empty()) {
            c.problem = damage;
            const std::string where = shownPath(file.path) + (c.member ? ": " + shownPath(*c.member) : "");
            file.complaints.push_back(where + ": " + damage);
        }
        return;
    }
    // Noted in the row alone, without a complaint and without a format.
    if (opened.foreign) {
        c.problem = "not a Spectrum file";
        return;
    }
    // Set before the check below, so a file that merely holds no BASIC still gets its format, with
    // no problem beside it.
    c.format = formatByName(name);
    // A whole file without BASIC (a HoBeta file of code) is no damage.
    if (opened.holdsNoBasic) return;
    c.problem = opened.error;
    file.complaints.push_back(opened.error);
}

// Empty bytes give size 0 and the sums of no data. Callers pass them where the content is not at
// hand, and may replace both afterwards.
ScannedContainer containerOf(std::span<const u8> bytes, std::optional<std::string> member) {
    return ScannedContainer{.member = std::move(member),
                            .size = static_cast<std::int64_t>(bytes.size()),
                            .digests = digestsOf(bytes),
                            .format = std::nullopt,
                            .problem = std::nullopt,
                            .entries = {}};
}

// A gzip or bzip2 file: the file, then what it holds as its member.
void scanPacked(std::span<const u8> bytes, Compression packing, ScannedFile& file) {
    const std::string shown = shownPath(file.path);
    ScannedContainer& outer = file.containers.front();
    outer.format = packing == Compression::Gzip ? "gzip" : "bzip2";
    const Expanded expanded = packing == Compression::Gzip ? gunzip(bytes, kMaxContainerBytes) : bunzip2(bytes, kMaxContainerBytes);
    if (expanded.status != ExpandStatus::Ok) {
        // Opening it again says what is wrong, in the words it always has.
        outer.problem = openContainerBytes(bytes, file.path, shown).error;
        file.complaints.push_back(*outer.problem);
        return;
    }
    const std::string inner(innerName(file.path));
    // The front container has the size and sums of the packed bytes, this one those of the
    // expanded bytes.
    file.containers.push_back(containerOf(expanded.bytes, std::string(innerName(baseName(file.path)))));
    OpenResult opened = openContainerBytes(expanded.bytes, inner, shown);
    int number = 0;
    record(file.containers.back(), opened, inner, number, file);
}

void scanZip(std::span<const u8> bytes, ScannedFile& file) {
    const std::string shown = shownPath(file.path);
    file.containers.front().format = std::string(inputFormat(InputKind::ZipArchive).name);
    // Declared outside the callback so that the numbering runs on from member to member.
    int number = 0;
    // If the zip reader does not load, && stops before the walk, and the file is treated below as
    // one that can't be read.
    const bool readable = zipReaderLoads() && forEachOpenedZipMember(bytes, shown, OpenOptions{}, [&](const ZipMember& m, OpenResult& opened) {
        if (m.content.status != ExpandStatus::Ok) {
            // There is no sound content to sum, so the row has size 0. The return below leaves
            // only the callback, and the walk goes on to the next member.
            ScannedContainer damaged = containerOf({}, m.name);
            damaged.format = formatByName(m.name);
            damaged.problem = opened.error;
            file.complaints.push_back(opened.error);
            file.containers.push_back(std::move(damaged));
            return;
        }
        file.containers.push_back(containerOf(m.content.bytes, m.name));
        record(file.containers.back(), opened, m.name, number, file);
    });
    if (readable) return;
    ScannedContainer& outer = file.containers.front();
    outer.problem = openContainerBytes(bytes, file.path, shown).error;
    file.complaints.push_back(*outer.problem);
    // True only when the zip reader could not be loaded; an unreadable archive has a problem but
    // does not count as failed.
    file.failed = !zipReaderLoads();
}

// The sums of a file too large to open, read again to its end.
Digests digestsToEnd(int fd) {
    DigestsOf sums;
    std::vector<u8> chunk(1 << 20);
    for (off_t at = 0;;) {
        // pread takes its own offset, so it does not matter where earlier reads left the
        // descriptor. A short read is fine, since `at` moves on by what actually came.
        const ssize_t n = ::pread(fd, chunk.data(), chunk.size(), at);
        if (n <= 0) break;
        sums.add(std::span(chunk.data(), static_cast<std::size_t>(n)));
        at += n;
    }
    return sums.finish();
}

}  // namespace

// Hashes each listed line without its line number, so a line keeps its hash when only that number
// changes. The hashes are in the order of the listing.
std::vector<std::uint64_t> lineHashesOf(const Program& program) {
    DisplayFlags flags;
    flags.comments = true;
    std::vector<std::uint64_t> hashes;
    for (const NumberedLine& line : listedLines(program, flags)) {
        std::string_view text = line.text;
        // From "  10 PRINT" this takes the leading blanks, then the digits, then one blank, and
        // hashes "PRINT". A second blank after the number would stay and count.
        const std::size_t digits = text.find_first_not_of(' ');
        if (digits != std::string_view::npos) text.remove_prefix(digits);
        const std::size_t after = text.find_first_not_of("0123456789");
        // A line of nothing but digits has no first other character; all of it is removed and the
        // empty text is hashed.
        text.remove_prefix(after == std::string_view::npos ? text.size() : after);
        if (text.starts_with(' ')) text.remove_prefix(1);
        const Sha1Sum sum = sha1Of(std::span(reinterpret_cast<const u8*>(text.data()), text.size()));
        std::uint64_t hash = 0;
        // The sum's first eight bytes, the first one ending up most significant.
        for (int i = 0; i < 8; ++i) hash = hash << 8 | sum[static_cast<std::size_t>(i)];
        hashes.push_back(hash);
    }
    return hashes;
}

ScannedFile scanBytes(std::span<const u8> bytes, const std::string& path, FileStamp stamp) {
    // Made from the bytes as they are on disk, before any unpacking, so this row's sums are the
    // file's own.
    ScannedFile file{.path = path, .stamp = stamp, .containers = {containerOf(bytes, std::nullopt)}, .complaints = {}};
    const Compression packing = compressionOf(bytes);
    if (packing == Compression::Zip) {
        scanZip(bytes, file);
    } else if (packing != Compression::None) {
        scanPacked(bytes, packing, file);
    } else {
        OpenResult opened = openContainerBytes(bytes, path, shownPath(path));
        int number = 0;
        record(file.containers.front(), opened, path, number, file);
    }
    return file;
}

ScannedFile scanFile(const std::string& path) {
    const CappedRead read = readCapped(path.c_str(), kMaxContainerBytes);
    // A file that can't be read gets no container at all, only a complaint and `failed`, unlike
    // one that was read but did not open.
    if (!read.ok || read.wouldWait) {
        ScannedFile unread{.path = path, .stamp = {}, .containers = {}, .complaints = {"Can't open file " + shownPath(path)}};
        unread.failed = true;
        return unread;
    }
    // Seconds and nanoseconds become one count of nanoseconds: 5 s and 20 ns give 5,000,000,020.
    const FileStamp stamp{read.identity.size, read.identity.modifiedSeconds * 1'000'000'000 + read.identity.modifiedNanoseconds};
    // Beyond this point the bytes read are only part of the file, so they are neither opened nor
    // summed.
    if (!read.truncated) return scanBytes(read.bytes, path, stamp);
    ScannedFile large{.path = path, .stamp = stamp, .containers = {containerOf({}, std::nullopt)}, .complaints = {}};
    ScannedContainer& c = large.containers.front();
    // The container was made from no bytes; its size now comes from the stamp and its sums from a
    // second reading through the handle that `read` still holds.
    c.size = stamp.size;
    c.digests = digestsToEnd(read.handle->fd());
    const std::string format = formatByName(path);
    // Judged by name alone. An unknown one is noted without a complaint, as `record` does for a
    // foreign file; a known one is reported as too large.
    if (format == inputFormat(InputKind::Unknown).name) {
        c.problem = "not a Spectrum file";
    } else {
        c.format = format;
        c.problem = shownPath(path) + " is larger than " + capText(kMaxContainerBytes);
        large.complaints.push_back(*c.problem);
    }
    return large;
}

}  // namespace archive
