// Fuzz target: arbitrary bytes taken as a HoBeta file through the whole load
// path (header, sizes, autostart, title) and full decoding passes with every
// combination of the three display switches, each laid out on a narrow and
// a very wide console. Besides crashes it checks what every display line must be.
#include <cstddef>
#include <cstdint>
#include <span>

#include "basic/decoder.h"
#include "basic/listing.h"
#include "formats/hobeta.h"
#include "fuzz_checks.h"

using fuzz_checks::checkListing;
using fuzz_checks::require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    LoadedFile loaded = loadHoBetaBytes(std::span<const u8>(data, size));
    if (loaded.status != LoadStatus::Ok) return 0;
    require(loaded.program.title.size() <= 68);
    DecodedProgram decoded;
    Listing listing;
    for (int switches = 0; switches < 8; ++switches) {
        DisplayFlags flags;
        flags.flag[0] = switches & 1;
        flags.flag[1] = (switches >> 1) & 1;
        flags.flag[2] = (switches >> 2) & 1;
        decodeBasic(loaded.program.basic, flags, decoded);
        for (int cols : {80, 1000}) {
            layOut(decoded, cols, listing);
            checkListing(listing, cols);
        }
    }
    return 0;
}
