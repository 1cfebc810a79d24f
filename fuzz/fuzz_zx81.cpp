// Fuzz target: ZX81 files (.p, .81, .p81) through container recognition,
// the .p reader and the program pass in the ZX81's dialect. The first
// byte chooses the file's extension, the display switches, the width and
// whether --basic=48 is given; the rest is the file. Every catalogue gets the checks every container meets, and every
// program is decoded and laid out in its own dialect (the ZX81's, or
// the one --basic would force: every byte must list).
#include <cstddef>
#include <cstdint>
#include <span>

#include "basic/listing.h"
#include "basic/decoder.h"
#include "basic/dialect.h"
#include "formats/detect.h"
#include "fuzz_checks.h"

namespace {

constexpr const char* kNames[] = {"fuzz.p", "fuzz.p81", "fuzz.81", "FUZZ.P"};

void decodeEach(const Catalogue& catalogue, u8 choice) {
    const DisplayFlags flags{.numbers = (choice & 4) != 0, .codes = (choice & 8) != 0, .comments = (choice & 16) != 0,
                             .addressesFrom = (choice & 32) ? std::optional<u16>(16509) : std::nullopt};
    const int width = (choice & 64) ? 132 : 80;
    for (std::size_t i = 0; i < catalogue.entries.size(); ++i) {
        const Program* program = catalogue.program(i);
        if (program == nullptr) continue;
        DecodedProgram decoded;
        Listing listing;
        decodeBasic(program->basic, *program->dialect, flags, decoded);
        layOut(decoded, width, listing);
        fuzz_checks::checkListing(listing, width, !program->dialect->spectrumCharacters);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const u8 choice = data[0];
    const std::span<const u8> bytes(data + 1, size - 1);
    const char* name = kNames[choice & 3];
    // The top bit lists the file as a Spectrum's would be, as --basic=48 does.
    const OpenOptions options{.basic = (choice & 128) ? std::optional<DialectId>(DialectId::Spectrum48) : std::nullopt};
    const OpenResult result = openContainerBytes(bytes, name, name, options);
    fuzz_checks::require(result.catalogue.has_value() != !result.error.empty());
    fuzz_checks::require(fuzz_checks::safeText(result.error));
    if (!result.catalogue) return 0;
    fuzz_checks::checkCatalogue(*result.catalogue);
    decodeEach(*result.catalogue, choice);
    return 0;
}
