#include "formats/plus3_open.h"

#include "base/base_name.h"
#include "formats/cpc_dsk.h"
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

void chooseBasic(Catalogue& catalogue, std::optional<DialectId> forced) {
    for (CatalogueEntry& entry : catalogue.entries) {
        if (!entry.isBasic) continue;
        Program& p = entry.program;
        // The reader's dialect, which a 128K origin makes the 128K's.
        const DialectId origin = p.from128 ? DialectId::Spectrum128 : p.dialect->id;
        const Dialect* chosen = findDialect(forced.value_or(origin));
        p.dialect = chosen ? chosen : &spectrum48();
        // Short enough for the longest title to stay within 80 columns.
        if (p.dialect->id != DialectId::Spectrum48 || p.from128 || forced)
            p.title += "  [" + std::string(p.dialect->name) + "]";
    }
}
