#include "formats/detect.h"

#include <fcntl.h>

#include <algorithm>
#include <cctype>

#include "base/base_name.h"
#include "formats/decompress.h"
#include "formats/input_detect.h"
#include "formats/input_format.h"
#include "formats/loaded_code.h"
#include "formats/plus3_open.h"
#include "formats/read_capped.h"
#include "formats/recording_open.h"

namespace {

// The files of a zip archive read, at most: each costs a pass of its
// expansion, and an archive of thousands of tiny files is no Spectrum
// collection.
constexpr std::size_t kMaxZipFiles = 1024;

OpenResult failure(std::string message) { return {std::nullopt, std::move(message)}; }

// A file that is no archive, its programs each in the BASIC they are
// written in: chosen here, where the kind of container is still known, and
// not after an archive's members are merged.
OpenResult openPlain(std::span<const u8> bytes, std::string_view name, std::string_view shown,
                     const OpenOptions& options, bool truncated) {
    OpenResult result = openPlainFile(bytes, name, shown, options, truncated);
    if (result.catalogue) chooseBasic(*result.catalogue, options.basic);
    return result;
}

OpenResult openExpanded(const Expanded& expanded, const char* what, std::string_view name, std::string_view shown,
                        const OpenOptions& options) {
    if (expanded.status == ExpandStatus::TooLarge)
        return failure(std::string(shown) + " expands to more than " + capText(options.maxBytes));
    if (expanded.status == ExpandStatus::Damaged) return failure(std::string(shown) + " is a damaged " + what + " file");
    return openPlain(expanded.bytes, name, shown, options, false);
}

// One file of a zip archive: plain, or itself packed with gzip or bzip2.
// A zip inside is not opened: archives could nest without end.
OpenResult openZipMember(const ZipMember& member, std::string_view shown, const OpenOptions& options) {
    if (member.content.status != ExpandStatus::Ok) return openExpanded(member.content, "zip", member.name, shown, options);
    const std::span<const u8> bytes = member.content.bytes;
    switch (compressionOf(bytes)) {
        case Compression::Gzip:
            return openExpanded(gunzip(bytes, options.maxBytes), "gzip", innerName(member.name), shown, options);
        case Compression::Bzip2:
            return openExpanded(bunzip2(bytes, options.maxBytes), "bzip2", innerName(member.name), shown, options);
        case Compression::Zip:
            return failure(std::string(shown) + ": " + shownPath(member.name) +
                           " is a zip archive inside the zip archive, which kelmot doesn't open");
        case Compression::None:
            break;
    }
    return openPlain(bytes, member.name, shown, options, false);
}

// The files of an archive that opened, in one catalogue: each entry names
// its file, and each warning too.
Catalogue mergedArchive(std::vector<std::pair<std::string, Catalogue>>& opened) {
    Catalogue merged;
    merged.setKind(InputKind::ZipArchive);
    for (auto& [member, catalogue] : opened) {
        for (CatalogueEntry& entry : catalogue.entries) {
            entry.member = member;
            merged.entries.push_back(std::move(entry));
        }
        for (const std::string& warning : catalogue.warnings) merged.warnings.push_back(member + ": " + warning);
    }
    return merged;
}

}  // namespace

bool forEachOpenedZipMember(std::span<const u8> bytes, std::string_view shown, const OpenOptions& options,
                            const std::function<void(const ZipMember&, OpenResult&)>& visit) {
    return forEachZipMember(bytes, options.maxBytes, kMaxZipFiles, [&](ZipMember& member) {
        OpenResult result = openZipMember(member, shown, options);
        visit(member, result);
        return false;
    });
}

namespace {

// Every file of the archive that opens (up to kMaxZipFiles files); or why
// none did.
OpenResult openZip(std::span<const u8> bytes, std::string_view shown, const OpenOptions& options) {
    if (!zipReaderLoads()) return failure(std::string(shown) + ": can't load " + kZipSoname + ", which reads zip archives");
    std::vector<std::pair<std::string, Catalogue>> opened;
    OpenResult firstFailure;
    std::size_t tried = 0;
    const bool readable = forEachOpenedZipMember(bytes, shown, options, [&](const ZipMember& member, OpenResult& result) {
        if (result.catalogue) opened.emplace_back(shownPath(member.name), std::move(*result.catalogue));
        else if (tried == 0) firstFailure = std::move(result);
        ++tried;
    });
    if (!readable) return failure(std::string(shown) + " is a damaged zip file");
    const std::string limit = tried == kMaxZipFiles ? " (kelmot reads the first " + std::to_string(kMaxZipFiles) + ")" : "";
    if (opened.empty() && tried == 1) return firstFailure;  // a single file's own complaint says more
    if (opened.empty()) {
        OpenResult none = failure(std::string(shown) + ": no file in the zip archive can be read" + limit);
        none.foreign = true;
        return none;
    }
    Catalogue catalogue = opened.size() == 1 ? std::move(opened[0].second) : mergedArchive(opened);
    if (opened.size() == 1) catalogue.warnings.push_back("read from " + opened[0].first + " in the zip archive");
    if (!limit.empty()) catalogue.warnings.push_back("read only the first " + std::to_string(kMaxZipFiles) + " files of the zip archive");
    return {std::move(catalogue), ""};
}

}  // namespace

namespace {

OpenResult openBytes(std::span<const u8> bytes, std::string_view name, std::string_view shown,
                     const OpenOptions& options, bool truncated) {
    const Compression compression = compressionOf(bytes);
    if (compression != Compression::None && truncated)
        return failure(std::string(shown) + " is larger than " + capText(options.maxBytes));
    switch (compression) {
        case Compression::Gzip:
            return openExpanded(gunzip(bytes, options.maxBytes), "gzip", innerName(name), shown, options);
        case Compression::Bzip2:
            return openExpanded(bunzip2(bytes, options.maxBytes), "bzip2", innerName(name), shown, options);
        case Compression::Zip:
            return openZip(bytes, shown, options);
        case Compression::None:
            break;
    }
    return openPlain(bytes, name, shown, options, truncated);
}

}  // namespace

OpenResult openContainerBytes(std::span<const u8> bytes, std::string_view name, std::string_view shown,
                              const OpenOptions& options, bool truncated) {
    OpenResult result = openBytes(bytes, name, shown, options, truncated);
    if (result.catalogue) attachLoadedCode(*result.catalogue);
    return result;
}

OpenResult openContainer(const std::string& path, const OpenOptions& options) {
    return openContainerAt(AT_FDCWD, path, path, options);
}

OpenResult openContainerAt(int dirFd, const std::string& name, const std::string& path, const OpenOptions& options) {
    const std::string shown = shownPath(path);
    std::shared_ptr<const FileHandle> file = openForReading(dirFd, name.c_str());
    if (!file) return failure("Can't open file " + shown);
    // A recording is read from the file as it goes, past the cap on what
    // is held in memory: an hour of sound is hundreds of megabytes.
    const FileIdentity identity = identityOf(file->fd());
    std::optional<OpenResult> recording = openIfRecording(file->fd(), path, shown, options);
    CappedRead read;
    if (!recording) {
        read = readCappedFd(file->fd(), options.maxBytes);
        if (read.wouldWait) return failure(shown + " can't be read without waiting");
        if (!read.ok) return failure("Can't open file " + shown);
    }
    OpenResult result = recording ? std::move(*recording) : openContainerBytes(read.bytes, path, shown, options, read.truncated);
    if (result.catalogue) {
        if (recording) attachLoadedCode(*result.catalogue);
        for (CatalogueEntry& entry : result.catalogue->entries)
            entry.program.file = identity;  // for files of code too: their pictures are saved
        result.catalogue->source = std::move(file);
        result.identity = identity;
        if (inputFormat(result.catalogue->kind).writeBack != WriteBack::None) result.bytes = std::move(read.bytes);
    }
    return result;
}
