// Fuzz target: the +3 readers on their own. The first byte chooses (unless
// KELMOT_FUZZ_READER names dsk or plus3dos): a
// loose +3DOS file (opened with and without forcing, the signature written
// over the input's start so that every input reaches the header), or a
// CPCEMU disk image (the standard or extended signature written likewise)
// through the +3DOS file system; then the choice of BASIC, and the
// catalogue checks every container meets. A disk's first whole BASIC
// program is written back in place of its file: refused with a reason, or
// an image of the same size whose catalogue lists that program again.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

#include "formats/cpc_dsk.h"
#include "formats/plus3_disk.h"
#include "formats/plus3_open.h"
#include "formats/plus3_write.h"
#include "fuzz_checks.h"

namespace {

void check(OpenResult result, u8 choice) {
    fuzz_checks::require(result.catalogue.has_value() != !result.error.empty());
    fuzz_checks::require(fuzz_checks::safeText(result.error));
    if (!result.catalogue) return;
    const std::optional<DialectId> basic =
        (choice & 4) ? std::optional((choice & 8)    ? DialectId::Spectrum128
                                     : (choice & 16) ? DialectId::Next
                                                     : DialectId::Spectrum48)
                     : std::nullopt;
    chooseBasic(*result.catalogue, basic);
    fuzz_checks::checkCatalogue(*result.catalogue);
}

// Writes the first live, whole BASIC program of the disk `bytes` back.
void writeBack(const std::vector<u8>& bytes) {
    const std::optional<DskImage> disk = readDsk(bytes);
    if (!disk) return;
    const Catalogue catalogue = readPlus3Disk(*disk);
    for (std::size_t i = 0; i < catalogue.entries.size(); ++i) {
        const CatalogueEntry& e = catalogue.entries[i];
        if (e.deleted || !e.isBasic || e.missing) continue;
        const ImageWriteResult r = writeIntoPlus3Disk(bytes, i, e, e.program);
        fuzz_checks::require(r.error.empty() != r.image.empty());
        fuzz_checks::require(fuzz_checks::safeText(r.error));
        if (!r.error.empty()) return;
        fuzz_checks::require(r.image.size() == bytes.size());
        const std::optional<DskImage> written = readDsk(r.image);
        fuzz_checks::require(written.has_value());
        const Catalogue again = readPlus3Disk(*written);
        fuzz_checks::checkCatalogue(again);
        fuzz_checks::require(i < again.entries.size() && again.entries[i].program.basic == e.program.basic);
        return;
    }
}

fuzz_checks::ReaderTally<2> tally({"dsk", "plus3dos"});

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    const u8 choice = data[0];
    std::vector<u8> bytes(data + 1, data + size);
    const auto sign = [&bytes](const char* signature) {
        std::memcpy(bytes.data(), signature, std::min(bytes.size(), std::strlen(signature)));
    };
    if (tally.pick(choice & 1 ? 0 : 1) == 0) {
        sign((choice & 2) ? "EXTENDED CPC DSK File" : "MV - CPC");
        check(openPlus3Dsk(bytes, "fuzz.dsk"), choice);
        writeBack(bytes);
    } else {
        sign("PLUS3DOS\x1A");
        check(openPlus3File(bytes, "fuzz", "fuzz", (choice & 2) != 0), choice);
    }
    return 0;
}
