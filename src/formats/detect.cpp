#include "formats/detect.h"

#include <fcntl.h>

#include <algorithm>
#include <cctype>

#include "base/base_name.h"
#include "formats/cpc_dsk.h"
#include "formats/decompress.h"
#include "formats/disk_images.h"
#include "formats/hobeta.h"
#include "formats/libspectrum_handle.h"
#include "formats/little_endian.h"
#include "formats/loaded_code.h"
#include "formats/plus3_open.h"
#include "formats/plus3dos.h"
#include "formats/read_capped.h"
#include "formats/snapshot.h"
#include "formats/screen_file.h"
#include "formats/snapshot_bounds.h"
#include "formats/tape.h"
#include "formats/trdos.h"
#include "formats/zmakebas_text.h"
#include "formats/zx81_file.h"

namespace {

// The files of a zip archive read, at most: each costs a pass of its
// expansion, and an archive of thousands of tiny files is no Spectrum
// collection.
constexpr std::size_t kMaxZipFiles = 1024;

enum class Kind { HoBeta, ForcedHoBeta, Scl, Trd, Tape, Snapshot, NoLibspectrum, Unknown, Plus3File, Plus3Dsk, ScreenFile, Text, Zx81 };

struct Recognised {
    Kind kind = Kind::Unknown;
    int libType = LIBSPECTRUM_ID_UNKNOWN;  // for tapes and snapshots
};

OpenResult failure(std::string message) { return {std::nullopt, std::move(message)}; }

std::string extensionOf(std::string_view name) {
    const std::string base = baseName(name);
    const std::size_t dot = base.rfind('.');
    std::string ext = dot == std::string::npos ? "" : base.substr(dot + 1);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext;
}

// The name without the compression's extension: "game.tap.gz" is a tape.
std::string_view innerName(std::string_view name) {
    const std::string ext = extensionOf(name);
    if (ext != "gz" && ext != "bz2") return name;
    return name.substr(0, name.size() - ext.size() - 1);
}

std::string capText(std::size_t cap) {
    constexpr std::size_t kMB = 1024 * 1024;
    return cap % kMB == 0 ? std::to_string(cap / kMB) + " MB" : std::to_string(cap) + " bytes";
}

// The tape and snapshot types read through libspectrum, and what its guess
// must be backed by: the type's signature at the start of the file, or else
// (formats without one) the type's extension. Recordings of the signal
// (CSW, WAV, Z80Em) are left out: libspectrum gives no bytes for them; so
// are the rare zx32 (.zxs) and DISCiPLE/+D snapshots, whose readers the
// fuzz target does not reach, and Warajevo tapes: libspectrum's reader for
// them reads past the end of a damaged file and asks for gigabytes.
struct LibspectrumType {
    libspectrum_id_t id;
    std::string_view extensions;  // blank-separated
    std::string_view signature;
};

constexpr LibspectrumType kLibspectrumTypes[] = {
    {LIBSPECTRUM_ID_TAPE_TZX, "tzx cdt", "ZXTape!\x1A"},
    {LIBSPECTRUM_ID_TAPE_PZX, "pzx", "PZXT"},
    {LIBSPECTRUM_ID_TAPE_TAP, "tap", ""},
    {LIBSPECTRUM_ID_TAPE_SPC, "spc", ""},
    {LIBSPECTRUM_ID_TAPE_STA, "sta", ""},
    {LIBSPECTRUM_ID_TAPE_LTP, "ltp", ""},
    {LIBSPECTRUM_ID_SNAPSHOT_SZX, "szx", "ZXST"},
    {LIBSPECTRUM_ID_SNAPSHOT_SP, "sp", "SP"},
    {LIBSPECTRUM_ID_SNAPSHOT_Z80, "z80 slt", ""},
    {LIBSPECTRUM_ID_SNAPSHOT_SNA, "sna", ""},
    {LIBSPECTRUM_ID_SNAPSHOT_SNP, "snp", ""},
};

// A .z80 file of version 2 or 3: PC 0 in the first header, then the
// length of the second header (23, 54 or 55).
bool looksLikeLaterZ80(std::span<const u8> b) {
    if (b.size() < 32 || b[6] != 0 || b[7] != 0) return false;
    const unsigned extra = readU16(&b[30]);
    return extra == 23 || extra == 54 || extra == 55;
}

bool hasWord(std::string_view words, std::string_view word) {
    for (std::size_t at = 0; at <= words.size();) {
        const std::size_t end = std::min(words.find(' ', at), words.size());
        if (!word.empty() && words.substr(at, end - at) == word) return true;
        at = end + 1;
    }
    return false;
}

// libspectrum guesses readily (a file of zeros passes for a .z80); its
// guess stands when the content or the name confirms it.
bool confirmed(libspectrum_id_t id, std::span<const u8> bytes, std::string_view name) {
    if (id == LIBSPECTRUM_ID_SNAPSHOT_Z80 && looksLikeLaterZ80(bytes)) return true;
    for (const LibspectrumType& t : kLibspectrumTypes) {
        if (t.id != id) continue;
        const std::string_view start(reinterpret_cast<const char*>(bytes.data()), std::min(bytes.size(), t.signature.size()));
        return (!t.signature.empty() && start == t.signature) || hasWord(t.extensions, extensionOf(name));
    }
    return false;
}

// Without libspectrum to ask: a signature or an extension of a type it reads.
bool mayBeForLibspectrum(std::span<const u8> bytes, std::string_view name) {
    for (const LibspectrumType& t : kLibspectrumTypes)
        if (confirmed(t.id, bytes, name)) return true;
    return false;
}

std::optional<HoHdr> hobetaHeader(std::span<const u8> bytes) {
    if (bytes.size() < kHoHdrSize) return std::nullopt;
    u8 raw[kHoHdrSize];
    std::copy(bytes.begin(), bytes.begin() + kHoHdrSize, raw);
    return decodeHeader(raw);
}

Recognised recognise(std::span<const u8> bytes, std::string_view name, const OpenOptions& options) {
    const std::optional<HoHdr> header = hobetaHeader(bytes);
    if (header && isHoBetaBasic(*header)) return {Kind::HoBeta};
    if (looksLikeScl(bytes)) return {Kind::Scl};
    if (looksLikeTrd(bytes)) return {Kind::Trd};
    if (hasPlus3Signature(bytes)) return {Kind::Plus3File};
    if (looksLikeDsk(bytes)) return {Kind::Plus3Dsk};
    // A ZX81 file has no signature: its name says what it is.
    if (isZx81Extension(extensionOf(name))) return {Kind::Zx81};
    if (looksLikeZmakebasText(bytes)) return {Kind::Text};
    const SpectrumKind lib = identifyWithLibspectrum(bytes.data(), bytes.size(), std::string(name).c_str());
    if (lib.missing && (looksLikeTap(bytes) || mayBeForLibspectrum(bytes, name))) return {Kind::NoLibspectrum};
    // Only the types in kLibspectrumTypes are read.
    if (confirmed(lib.type, bytes, name)) {
        if (lib.kind == LIBSPECTRUM_CLASS_TAPE) return {Kind::Tape, lib.type};
        if (lib.kind == LIBSPECTRUM_CLASS_SNAPSHOT) return {Kind::Snapshot, lib.type};
    }
    if (looksLikeTap(bytes)) return {Kind::Tape, LIBSPECTRUM_ID_TAPE_TAP};
    if (lib.type == LIBSPECTRUM_ID_DISK_TRD || extensionOf(name) == "trd") return {Kind::Trd};
    if (options.force && header && isConsistentHoBetaBasic(*header, static_cast<long long>(bytes.size())))
        return {Kind::ForcedHoBeta};
    if (looksLikeScreenFile(bytes.size(), extensionOf(name))) return {Kind::ScreenFile};
    return {Kind::Unknown, lib.type};
}

Catalogue hobetaCatalogue(const HoHdr& header, Program program) {
    CatalogueEntry e;
    e.name = shownName(std::span<const u8>(header.file.name));
    e.type = 'B';
    e.isBasic = true;
    e.totalSize = header.file.start;
    e.programSize = static_cast<unsigned>(program.basic.size());
    e.startLine = program.startLine;
    e.missing = program.missing;
    e.program = std::move(program);
    Catalogue catalogue;
    catalogue.setKind(InputKind::HoBeta);
    catalogue.entries.push_back(std::move(e));
    return catalogue;
}

OpenResult openHoBeta(std::span<const u8> bytes, std::string_view shown) {
    LoadedFile loaded = loadHoBetaBytes(bytes);
    if (loaded.status == LoadStatus::HeaderOnly) return failure(std::string(shown) + ": no BASIC program after the header");
    if (loaded.status == LoadStatus::EmptyProgram) return failure(std::string(shown) + ": the header gives the BASIC program no bytes");
    if (loaded.status != LoadStatus::Ok) return failure(std::string(shown) + " isn't HoBeta Basic file");
    return {hobetaCatalogue(loaded.header, std::move(loaded.program)), ""};
}

OpenResult openText(std::span<const u8> bytes, std::string_view name, std::string_view shown) {
    std::string error;
    std::optional<TextProgram> read = readZmakebasText(bytes, error, baseName(name));
    if (!read) return failure(std::string(shown) + ": " + error);
    CatalogueEntry e;
    e.name = shownName(std::string_view(read->name));
    e.type = 'B';
    e.isBasic = true;
    e.programSize = static_cast<unsigned>(read->program.basic.size());
    e.totalSize = static_cast<unsigned>(e.programSize + read->program.variables.size());
    e.startLine = read->program.startLine;
    e.program = std::move(read->program);
    Catalogue catalogue;
    catalogue.setKind(e.program.dialect->id == DialectId::Next ? InputKind::NextText : InputKind::ZmakebasText);
    catalogue.entries.push_back(std::move(e));
    return {std::move(catalogue), ""};
}

OpenResult openSnapshot(std::span<const u8> bytes, int type, std::string_view name, std::string_view shown) {
    const SnapshotBounds bounds = snapshotBounds(bytes, type);
    if (!bounds.refusal.empty()) return failure(std::string(shown) + ": " + bounds.refusal);
    const std::optional<SnapshotRam> read = readSnapshotRam(bytes.first(bounds.usable), type);
    if (!read) return failure(std::string(shown) + " is a damaged snapshot");
    std::optional<Catalogue> catalogue = snapshotCatalogue(read->ram, baseName(name), read->machine128);
    if (!catalogue) return failure(std::string(shown) + ": no BASIC program in the snapshot's memory");
    if (bounds.usable < bytes.size()) catalogue->warnings.push_back("snapshot cut short");
    return {std::move(catalogue), ""};
}

// The extensions of the files kelmot reads, and of HoBeta files ("$B",
// "!C"): a file so named is a Spectrum file however damaged.
bool hasSpectrumExtension(std::string_view name) {
    static constexpr std::string_view kOwn = "trd scl fdi udi td0 dsk mgt mdr hobeta p 81 p81";
    const std::string ext = extensionOf(innerName(name));
    if (ext.size() == 2 && (ext[0] == '$' || ext[0] == '!')) return true;
    if (hasWord(kOwn, ext)) return true;
    return std::any_of(std::begin(kLibspectrumTypes), std::end(kLibspectrumTypes),
                       [&](const LibspectrumType& t) { return hasWord(t.extensions, ext); });
}

// Bytes nothing recognised. A HoBeta header that only its checksum spoils
// opens with --force, which the modes reading several files tell; a
// header whose checksum holds, or a Spectrum extension, makes it a refused
// Spectrum file rather than a foreign one.
OpenResult unknownFile(std::span<const u8> bytes, std::string_view name, std::string_view shown) {
    OpenResult unknown = failure(std::string(shown) + " isn't HoBeta Basic file");
    const std::optional<HoHdr> header = hobetaHeader(bytes);
    if (header && isConsistentHoBetaBasic(*header, static_cast<long long>(bytes.size())))
        unknown.forceHint = ": its header checksum is wrong (--force opens it anyway)";
    const bool hobetaLike = header && (checkSum(*header) == header->checkSum || !unknown.forceHint.empty());
    unknown.foreign = !hobetaLike && !hasSpectrumExtension(name);
    unknown.holdsNoBasic = header && checkSum(*header) == header->checkSum && header->file.type != 'B';
    return unknown;
}

// Bytes that are no compressed file.
OpenResult readPlain(std::span<const u8> bytes, std::string_view name, std::string_view shown,
                     const OpenOptions& options, bool truncated) {
    const Recognised found = recognise(bytes, name, options);
    if (found.kind != Kind::HoBeta && found.kind != Kind::Scl) {
        const bool byName = found.kind == Kind::Unknown || found.kind == Kind::ForcedHoBeta;
        std::optional<OpenResult> disk = openDiskImage(bytes, extensionOf(name), shown, options.maxBytes, byName);
        if (disk && truncated) return failure(std::string(shown) + " is larger than " + capText(options.maxBytes));
        if (disk) return std::move(*disk);
    }
    if (truncated && found.kind != Kind::HoBeta && found.kind != Kind::Unknown)
        return failure(std::string(shown) + " is larger than " + capText(options.maxBytes));
    switch (found.kind) {
        case Kind::HoBeta:
            return openHoBeta(bytes, shown);
        case Kind::ForcedHoBeta: {
            const HoHdr header = *hobetaHeader(bytes);
            OpenResult result{hobetaCatalogue(header, programOf(header, bytes.subspan(kHoHdrSize))), ""};
            result.catalogue->warnings.push_back("non-standard HoBeta checksum");
            return result;
        }
        case Kind::ScreenFile:
            return {readScreenFile(bytes, baseName(name)), ""};
        case Kind::Scl:
            return {readScl(bytes), ""};
        case Kind::Trd:
            return {readTrd(bytes), ""};
        case Kind::Tape: {
            std::optional<Catalogue> tape = readTape(bytes, found.libType);
            if (!tape) return failure(std::string(shown) + " is a damaged tape file");
            return {std::move(tape), ""};
        }
        case Kind::Snapshot:
            return openSnapshot(bytes, found.libType, name, shown);
        case Kind::NoLibspectrum:
            return failure(std::string(shown) + ": can't load " + kLibspectrumSoname + ", which reads tapes and snapshots");
        case Kind::Plus3File:
            return openPlus3File(bytes, name, shown, options.force);
        case Kind::Plus3Dsk:
            return openPlus3Dsk(bytes, shown);
        case Kind::Text:
            return openText(bytes, name, shown);
        case Kind::Zx81: {
            Zx81File zx81 = readZx81File(bytes, baseName(name));
            if (!zx81.catalogue) return failure(std::string(shown) + " " + zx81.refusal);
            return {std::move(zx81.catalogue), ""};
        }
        case Kind::Unknown:
            if (found.libType == LIBSPECTRUM_ID_TAPE_WARAJEVO)
                return failure(std::string(shown) + " is a Warajevo tape file, which kelmot doesn't read (tapeconv makes a .tzx of it)");
            break;
    }
    return unknownFile(bytes, name, shown);
}

// A file that is no archive, its programs each in the BASIC they are
// written in: chosen here, where the kind of container is still known, and
// not after an archive's members are merged.
OpenResult openPlain(std::span<const u8> bytes, std::string_view name, std::string_view shown,
                     const OpenOptions& options, bool truncated) {
    OpenResult result = readPlain(bytes, name, shown, options, truncated);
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

// Every file of the archive that opens (up to kMaxZipFiles files); or why
// none did.
OpenResult openZip(std::span<const u8> bytes, std::string_view shown, const OpenOptions& options) {
    if (!zipReaderLoads()) return failure(std::string(shown) + ": can't load " + kZipSoname + ", which reads zip archives");
    std::vector<std::pair<std::string, Catalogue>> opened;
    OpenResult firstFailure;
    std::size_t tried = 0;
    const bool readable = forEachZipMember(bytes, options.maxBytes, kMaxZipFiles, [&](ZipMember& member) {
        OpenResult result = openZipMember(member, shown, options);
        if (result.catalogue) opened.emplace_back(shownPath(member.name), std::move(*result.catalogue));
        else if (tried == 0) firstFailure = std::move(result);
        ++tried;
        return false;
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
    const CappedRead read = readCappedAt(dirFd, name.c_str(), options.maxBytes);
    if (read.wouldWait) return failure(shown + " can't be read without waiting");
    if (!read.ok) return failure("Can't open file " + shown);
    OpenResult result = openContainerBytes(read.bytes, path, shown, options, read.truncated);
    if (result.catalogue)
        for (CatalogueEntry& entry : result.catalogue->entries)
            entry.program.file = read.identity;  // for files of code too: their pictures are saved
    return result;
}
