// Fuzz target: the TR-DOS image and SCL readers on their own (the first
// byte chooses which), with the catalogue checks every container meets.
#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/trdos.h"
#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const u8> bytes(data + 1, size - 1);
    const Catalogue catalogue = (data[0] & 1) ? readScl(bytes) : readTrd(bytes);
    fuzz_checks::checkCatalogue(catalogue);
    return 0;
}
