// Fuzz target: the readers of the other disk and cartridge images on their
// own, the first byte choosing which (.fdi, .udi, Teledisk .td0 plain or
// packed, .mgt, .mdr), then the way each reaches a catalogue: a sector
// image through the TR-DOS reader, with the catalogue checks every
// container meets.
#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/fdi.h"
#include "formats/mdr.h"
#include "formats/mgt.h"
#include "formats/td0.h"
#include "formats/udi.h"
#include "fuzz_checks.h"

namespace {

void checkDisk(const std::optional<SectorDisk>& disk) {
    if (!disk) return;
    if (whyNotTrdos(*disk)) return;
    fuzz_checks::checkCatalogue(trdosCatalogueOf(*disk, "image"));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const u8> bytes(data + 1, size - 1);
    switch (data[0] % 5) {
        case 0:
            checkDisk(readFdi(bytes));
            break;
        case 1:
            checkDisk(readUdi(bytes));
            break;
        case 2: {
            const Td0Result td0 = readTd0(bytes, 256 * 1024);  // keeps unpacking quick
            fuzz_checks::require(td0.disk.has_value() != !td0.error.empty());
            checkDisk(td0.disk);
            break;
        }
        case 3:
            if (const std::optional<Catalogue> mgt = readMgt(bytes)) fuzz_checks::checkCatalogue(*mgt);
            break;
        default:
            fuzz_checks::checkCatalogue(readMdr(bytes));
            break;
    }
    return 0;
}
