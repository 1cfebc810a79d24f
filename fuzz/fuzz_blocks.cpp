// Fuzz target: our code that walks what libspectrum hands over. The first
// byte chooses: a tape's blocks (each a 16-bit little-endian length and its
// bytes, as the tape reader gets them), or a snapshot's 48K of memory (the
// rest of the input, padded with zeros) read from its system variables.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "formats/snapshot.h"
#include "formats/tape.h"
#include "fuzz_checks.h"

namespace {

// Real tapes hold tens of blocks; thousands of two-byte ones only spend the
// run in the allocator, since the walk pairs each header with the next block.
constexpr std::size_t kMaxBlocks = 256;

std::vector<std::vector<u8>> blocksOf(std::span<const u8> bytes) {
    std::vector<std::vector<u8>> blocks;
    while (bytes.size() >= 2 && blocks.size() < kMaxBlocks) {
        const std::size_t length = std::min<std::size_t>(bytes[0] | bytes[1] << 8, bytes.size() - 2);
        blocks.emplace_back(bytes.begin() + 2, bytes.begin() + 2 + static_cast<std::ptrdiff_t>(length));
        bytes = bytes.subspan(2 + length);
    }
    return blocks;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const u8> bytes(data + 1, size - 1);
    if (data[0] & 1) {
        std::vector<u8> ram(bytes.begin(), bytes.end());
        ram.resize(std::max<std::size_t>(ram.size(), 48 * 1024), 0);
        if (const auto catalogue = snapshotCatalogue(ram, "fuzz.sna")) fuzz_checks::checkCatalogue(*catalogue);
    } else {
        fuzz_checks::checkCatalogue(tapeCatalogue(blocksOf(bytes)));
    }
    return 0;
}
