#include "formats/plus3_open.h"

#include "base/base_name.h"
#include "formats/cpc_dsk.h"
#include "formats/input_format.h"
#include "formats/plus3_disk.h"
#include "formats/plus3dos.h"

OpenResult openPlus3File(std::span<const u8> bytes, std::string_view name, std::string_view shown, bool force) {
    if (bytes.size() < kPlus3HeaderSize) return {std::nullopt, std::string(shown) + " is a damaged +3DOS file"};
    if (!plus3ChecksumOk(bytes) && !force)
        return {std::nullopt, std::string(shown) + " has a wrong +3DOS header checksum", false,
                " (--force opens it anyway)"};
    return {readPlus3File(bytes, baseName(name)), ""};
}

OpenResult openPlus3Dsk(std::span<const u8> bytes, std::string_view shown) {
    const std::optional<DskImage> image = readDsk(bytes);
    if (!image) return {std::nullopt, std::string(shown) + " is a damaged disk image"};
    return {readPlus3Disk(*image), ""};
}

namespace {

void addNote(CatalogueEntry& entry, std::string_view note) {
    entry.note = std::string(note) + (entry.note.empty() ? "" : "; " + entry.note);
}

// The BASIC a program's own bytes and origin show: NextBASIC where a
// keyword only the Next has stands outside strings and comments in a
// container a Next writes, else the 128K's for a 128K or +3 machine's.
// Only where a Next saves its programs: +3DOS files and disks, tapes and
// snapshots. A TR-DOS, +D or microdrive program never is NextBASIC, however
// its protection's bytes look: those graphics codes outside strings are
// common in the code that protected loaders hide in their lines.
DialectId originalBasic(const Program& p, InputKind kind) {
    // A ZX81 file and the Next's text say what they hold.
    if (p.dialect->id != DialectId::Spectrum48 && p.dialect->id != DialectId::Spectrum128) return p.dialect->id;
    if (inputFormat(kind).mayHoldNext && looksLikeNextBasic(p.basic)) return DialectId::Next;
    return p.dialect->id;
}

}  // namespace

void chooseBasic(Catalogue& catalogue, std::optional<DialectId> forced) {
    for (CatalogueEntry& entry : catalogue.entries) {
        if (!entry.isBasic) continue;
        Program& p = entry.program;
        const DialectId origin = originalBasic(p, catalogue.kind);
        const Dialect* chosen = forced ? findDialect(*forced) : nullptr;
        p.dialect = chosen ? chosen : findDialect(origin);
        // Short enough for the longest title to stay within 80 columns.
        if (p.dialect->id != DialectId::Spectrum48 || forced)
            p.title += "  [" + std::string(p.dialect->tag) + "]";
        if (p.dialect->id == DialectId::Next) {
            addNote(entry, p.dialect->name);
        } else if (origin == DialectId::Next) {
            p.notice = std::string(kNextBasicNote);
            addNote(entry, kNextBasicNote);
        }
    }
}
