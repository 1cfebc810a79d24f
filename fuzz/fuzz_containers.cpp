// Fuzz target: arbitrary bytes through container recognition and every
// reader (HoBeta, TR-DOS image, SCL, tapes, snapshots, gzip, bzip2, zip),
// under names whose extensions decide for formats without a signature, and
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
using fuzz_checks::printable;
using fuzz_checks::require;


extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const u8> bytes(data, size);
    OpenOptions options;
    options.maxBytes = 1024 * 1024;  // keeps expansion bombs quick
    for (const char* name : {"fuzz", "fuzz.trd", "fuzz.tap", "fuzz.sna", "fuzz.z80"}) {
        for (const bool force : {false, true}) {
            options.force = force;
            const OpenResult result = openContainerBytes(bytes, name, name, options);
            require(result.catalogue.has_value() != !result.error.empty());
            require(printable(result.error));
            if (result.catalogue) checkCatalogue(*result.catalogue);
        }
    }
    return 0;
}
