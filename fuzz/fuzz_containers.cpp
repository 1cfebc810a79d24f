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

#include "basic/decoder.h"
#include "basic/listing.h"
#include "formats/detect.h"
#include "fuzz_checks.h"

using fuzz_checks::checkListing;
using fuzz_checks::require;

namespace {

bool printable(const std::string& text) {
    for (const char c : text)
        if (c != '\n' && (c < 32 || c > 126)) return false;
    return true;
}

void checkProgram(const Program& program) {
    for (const char c : program.title) require(c != 7 && c != 8 && c != 10 && c != 13);
    require(program.title.size() < 80);
    DecodedProgram decoded;
    Listing listing;
    decodeBasic(program.basic, DisplayFlags{{1, 1, 1}}, decoded);
    layOut(decoded, 80, listing);
    checkListing(listing, 80);
}

void checkCatalogue(const Catalogue& catalogue) {
    require(printable(formatCatalogue(catalogue)));
    for (std::size_t i = 0; i < catalogue.entries.size(); ++i) {
        const CatalogueEntry& e = catalogue.entries[i];
        require(printable(e.name) && printable(e.note) && e.type >= 32 && e.type < 127);
        require(selectEntries(catalogue, "#" + std::to_string(i + 1)) == std::vector<std::size_t>{i});
        const std::vector<std::size_t> named = selectEntries(catalogue, e.name + "." + e.type);
        require(std::find(named.begin(), named.end(), i) != named.end() || e.name.find_first_not_of(' ') == std::string::npos);
        if (const Program* p = catalogue.program(i)) checkProgram(*p);
    }
}

}  // namespace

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
