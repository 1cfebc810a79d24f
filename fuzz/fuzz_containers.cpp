// Fuzz target: arbitrary bytes through container recognition and every
// reader (HoBeta, TR-DOS image, SCL, the other disks and cartridges,
// tapes, snapshots, gzip, bzip2, zip), under names whose extensions decide
// for formats without a signature, and
// with and without forcing. Checks that every text is safe to print, that
// the selector finds each entry by its row and its name, and that every
// program decodes and lays out into proper display lines.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "formats/detect.h"
#include "fuzz_checks.h"

using fuzz_checks::checkCatalogue;
using fuzz_checks::safeText;
using fuzz_checks::require;


namespace {

constexpr const char* kNames[] = {"fuzz",     "fuzz.trd", "fuzz.tap", "fuzz.sna", "fuzz.z80", "fuzz.spc",
                                  "fuzz.sta", "fuzz.ltp", "fuzz.td0", "fuzz.fdi", "fuzz.mgt", "fuzz.mdr"};
constexpr std::size_t kVariants = std::size(kNames) * 2;

void openAs(std::span<const u8> bytes, std::size_t variant) {
    const char* name = kNames[variant / 2];
    OpenOptions options;
    options.maxBytes = 1024 * 1024;  // keeps expansion bombs quick
    options.force = variant % 2 != 0;
    const OpenResult result = openContainerBytes(bytes, name, name, options);
    require(result.catalogue.has_value() != !result.error.empty());
    require(safeText(result.error));
    if (result.catalogue) checkCatalogue(*result.catalogue);
}

}  // namespace

// While searching, the input's last byte picks one name and forcing, so
// each run is one opening; the replay opens every file all 24 ways.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const u8> bytes(data, size);
#ifdef KELMOT_LIBFUZZER
    openAs(bytes, size == 0 ? 0 : data[size - 1] % kVariants);
#else
    for (std::size_t variant = 0; variant < kVariants; ++variant) openAs(bytes, variant);
#endif
    return 0;
}
