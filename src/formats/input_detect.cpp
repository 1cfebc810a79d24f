#include "formats/input_detect.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <optional>

#include "base/base_name.h"
#include "formats/cpc_dsk.h"
#include "formats/fdi.h"
#include "formats/hobeta.h"
#include "formats/input_format.h"
#include "formats/libspectrum_handle.h"
#include "formats/little_endian.h"
#include "formats/mdr.h"
#include "formats/mgt.h"
#include "formats/plus3_open.h"
#include "formats/plus3dos.h"
#include "formats/pzx.h"
#include "formats/recording_open.h"
#include "formats/screen_file.h"
#include "formats/sector_disk.h"
#include "formats/snapshot.h"
#include "formats/snapshot_bounds.h"
#include "formats/tape.h"
#include "formats/td0.h"
#include "formats/trdos.h"
#include "formats/tzx.h"
#include "formats/udi.h"
#include "formats/zmakebas_text.h"
#include "formats/zx81_file.h"
#include "sound/recording.h"

namespace {

OpenResult failure(std::string message) { return {std::nullopt, std::move(message)}; }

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

// A file named as a Spectrum file is one however damaged: an extension of
// the input formats' table, or a HoBeta file's ("$B", "!C").
bool hasSpectrumExtension(std::string_view name) {
    const std::string ext = extensionOf(innerName(name));
    if (ext.size() == 2 && (ext[0] == '$' || ext[0] == '!')) return true;
    return std::any_of(inputFormats().begin(), inputFormats().end(),
                       [&](const InputFormat& f) { return hasWord(f.extensions, ext); });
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

// What the recognisers look at: the bytes, the name, and libspectrum's
// guess, asked only by the recognisers that need it, once.
struct Probe {
    std::span<const u8> bytes;
    std::string_view name;
    std::string extension;
    std::string_view shown;
    const OpenOptions& options;
    mutable std::optional<SpectrumKind> lib = std::nullopt;

    const SpectrumKind& libspectrum() const {
        if (!lib) lib = identifyWithLibspectrum(bytes.data(), bytes.size(), std::string(name).c_str());
        return *lib;
    }
    std::optional<HoHdr> hobeta() const { return hobetaHeader(bytes); }
    bool forcedHoBeta() const {
        const std::optional<HoHdr> header = hobeta();
        return options.force && header && isConsistentHoBetaBasic(*header, static_cast<long long>(bytes.size()));
    }
    // A disk image may be told by its name only where nothing else took the
    // file: no screen file, unless --force makes it a HoBeta one.
    bool byName(std::string_view ext) const {
        return extension == ext && (forcedHoBeta() || !looksLikeScreenFile(bytes.size(), extension));
    }
    bool libspectrumConfirms(libspectrum_class_t kind) const {
        const SpectrumKind& found = libspectrum();
        return found.kind == kind && confirmed(found.type, bytes, name);
    }
};

OpenResult fail(const Probe& p, std::string_view why) { return failure(std::string(p.shown) + std::string(why)); }

// A TR-DOS disk from a sector image, or why there is none.
OpenResult trdosDisk(const Probe& p, const std::optional<SectorDisk>& disk, InputKind kind) {
    if (!disk) return fail(p, " is a damaged disk image");
    if (const std::optional<std::string> why = whyNotTrdos(*disk)) return fail(p, " " + *why);
    return {trdosCatalogueOf(*disk, kind), ""};
}

OpenResult openTd0(const Probe& p) {
    const Td0Result td0 = readTd0(p.bytes, p.options.maxBytes);
    if (!td0.disk) return fail(p, " " + td0.error);
    return trdosDisk(p, td0.disk, InputKind::Td0Image);
}

OpenResult openMgt(const Probe& p) {
    std::optional<Catalogue> disk = readMgt(p.bytes);
    if (!disk) return fail(p, " holds no +D/DISCiPLE directory");
    return {std::move(disk), ""};
}

OpenResult openTape(const Probe& p, int type) {
    std::size_t soundBlocks = 0;
    std::optional<Catalogue> tape = readTape(p.bytes, type, &soundBlocks);
    if (!tape) return fail(p, " is a damaged tape file");
    // A tape of nothing but its signal, in which nothing was found, is no
    // empty tape.
    if (tape->entries.empty() && soundBlocks > 0)
        return fail(p, ": no tape signal found in the " + std::to_string(soundBlocks) + " blocks that hold it as sound");
    return {std::move(tape), ""};
}

OpenResult openZx81(const Probe& p) {
    Zx81File zx81 = readZx81File(p.bytes, baseName(p.name));
    if (!zx81.catalogue) return fail(p, " " + zx81.refusal);
    return {std::move(zx81.catalogue), ""};
}

// A recording in memory (inside an archive, or from a pipe).
OpenResult openRecordingBytes(const Probe& p) {
    MemorySource source(p.bytes);
    return openRecording(source, p.bytes, p.shown, p.options);
}

OpenResult openForcedHoBeta(const Probe& p) {
    const HoHdr header = *p.hobeta();
    OpenResult result{hobetaCatalogue(header, programOf(header, p.bytes.subspan(kHoHdrSize))), ""};
    result.catalogue->warnings.push_back("non-standard HoBeta checksum");
    return result;
}

// One way a file is told: its content test and its opener. `part`: the
// opener makes do with the file's first bytes (a HoBeta file longer than
// the cap).
struct Recogniser {
    bool (*claims)(const Probe& p);
    OpenResult (*open)(const Probe& p);
    bool part = false;
};

// Asked in this order: our own readers by content, then libspectrum's
// tapes and snapshots, then what only a name tells.
constexpr Recogniser kRecognisers[] = {
    {[](const Probe& p) { const auto h = p.hobeta(); return h && isHoBetaBasic(*h); },
     [](const Probe& p) { return openHoBeta(p.bytes, p.shown); }, true},
    {[](const Probe& p) { return looksLikeRecording(p.bytes, p.extension); }, openRecordingBytes},
    {[](const Probe& p) { return looksLikeScl(p.bytes); }, [](const Probe& p) { return OpenResult{readScl(p.bytes), ""}; }},
    {[](const Probe& p) { return looksLikeFdi(p.bytes); },
     [](const Probe& p) { return trdosDisk(p, readFdi(p.bytes), InputKind::FdiImage); }},
    {[](const Probe& p) { return looksLikeUdi(p.bytes); },
     [](const Probe& p) { return trdosDisk(p, readUdi(p.bytes), InputKind::UdiImage); }},
    {[](const Probe& p) { return looksLikeTd0(p.bytes); }, openTd0},
    {[](const Probe& p) { return looksLikeMdr(p.bytes); }, [](const Probe& p) { return OpenResult{readMdr(p.bytes), ""}; }},
    {[](const Probe& p) { return looksLikeMgt(p.bytes); }, openMgt},
    {[](const Probe& p) { return looksLikeTrd(p.bytes); }, [](const Probe& p) { return OpenResult{readTrd(p.bytes), ""}; }},
    {[](const Probe& p) { return hasPlus3Signature(p.bytes); },
     [](const Probe& p) { return openPlus3File(p.bytes, p.name, p.shown, p.options.force); }},
    {[](const Probe& p) { return looksLikeDsk(p.bytes); }, [](const Probe& p) { return openPlus3Dsk(p.bytes, p.shown); }},
    // A ZX81 file has no signature: its name says what it is.
    {[](const Probe& p) { return isZx81Extension(p.extension); }, openZx81},
    {[](const Probe& p) { return looksLikeZmakebasText(p.bytes); },
     [](const Probe& p) { return openText(p.bytes, p.name, p.shown); }},
    // TZX and PZX tapes are read by kelmot itself, libspectrum not loaded.
    {[](const Probe& p) { return hasTzxSignature(p.bytes); }, [](const Probe& p) { return openTape(p, LIBSPECTRUM_ID_TAPE_TZX); }},
    {[](const Probe& p) { return hasPzxSignature(p.bytes); }, [](const Probe& p) { return openTape(p, LIBSPECTRUM_ID_TAPE_PZX); }},
    {[](const Probe& p) { return p.libspectrum().missing && (looksLikeTap(p.bytes) || mayBeForLibspectrum(p.bytes, p.name)); },
     [](const Probe& p) { return fail(p, std::string(": can't load ") + kLibspectrumSoname + ", which reads tapes and snapshots"); }},
    {[](const Probe& p) { return p.libspectrumConfirms(LIBSPECTRUM_CLASS_TAPE); },
     [](const Probe& p) { return openTape(p, p.libspectrum().type); }},
    {[](const Probe& p) { return p.libspectrumConfirms(LIBSPECTRUM_CLASS_SNAPSHOT); },
     [](const Probe& p) { return openSnapshot(p.bytes, p.libspectrum().type, p.name, p.shown); }},
    {[](const Probe& p) { return looksLikeTap(p.bytes); }, [](const Probe& p) { return openTape(p, LIBSPECTRUM_ID_TAPE_TAP); }},
    {[](const Probe& p) { return p.libspectrum().type == LIBSPECTRUM_ID_DISK_TRD || p.extension == "trd"; },
     [](const Probe& p) { return OpenResult{readTrd(p.bytes), ""}; }},
    {[](const Probe& p) { return p.byName("td0") && hasTd0Signature(p.bytes); }, openTd0},
    {[](const Probe& p) { return p.byName("fdi") && p.bytes.size() >= 3 && std::memcmp(p.bytes.data(), "FDI", 3) == 0; },
     [](const Probe& p) { return fail(p, " is a damaged FDI image"); }},
    {[](const Probe& p) { return p.byName("mdr"); }, [](const Probe& p) { return OpenResult{readMdr(p.bytes), ""}; }},
    {[](const Probe& p) { return p.byName("mgt"); }, openMgt},
    {[](const Probe& p) { return p.forcedHoBeta(); }, openForcedHoBeta},
    {[](const Probe& p) { return looksLikeScreenFile(p.bytes.size(), p.extension); },
     [](const Probe& p) { return OpenResult{readScreenFile(p.bytes, baseName(p.name)), ""}; }},
};

}  // namespace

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

OpenResult openPlainFile(std::span<const u8> bytes, std::string_view name, std::string_view shown,
                         const OpenOptions& options, bool truncated) {
    const Probe probe{bytes, name, extensionOf(name), shown, options};
    for (const Recogniser& r : kRecognisers) {
        if (!r.claims(probe)) continue;
        if (truncated && !r.part) return failure(std::string(shown) + " is larger than " + capText(options.maxBytes));
        return r.open(probe);
    }
    if (probe.libspectrum().type == LIBSPECTRUM_ID_TAPE_WARAJEVO)
        return failure(std::string(shown) + " is a Warajevo tape file, which kelmot doesn't read (tapeconv makes a .tzx of it)");
    return unknownFile(bytes, name, shown);
}
