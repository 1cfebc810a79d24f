// Fuzz target: the readers of the other disk and cartridge images on their
// own, the first byte choosing which (.fdi, .udi, Teledisk .td0 plain or
// packed, .mgt, .mdr; or the one KELMOT_FUZZ_READER names), then the way each reaches a catalogue: a sector
// image through the TR-DOS reader, with the catalogue checks every
// container meets.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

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
    fuzz_checks::checkCatalogue(trdosCatalogueOf(*disk, InputKind::FdiImage));
}

// A +D image from a short input: its first 4 KB start the directory and
// the rest starts the first data track, so that files' sector chains reach
// bytes the fuzzer controls; at full size when `whole` (one input in
// eight: the 800 KB make a run slow), so that the side-by-side track order
// can be told.
std::vector<u8> mgtImage(std::span<const u8> input, bool whole) {
    constexpr std::size_t kHead = 4096, kFirstDataTrack = 4 * 10 * 512;
    const std::size_t head = std::min(input.size(), kHead);
    std::vector<u8> image(input.size() > kHead ? kFirstDataTrack + input.size() - kHead : head);
    std::copy_n(input.begin(), head, image.begin());
    if (input.size() > kHead) std::copy(input.begin() + kHead, input.end(), image.begin() + kFirstDataTrack);
    if (whole && image.size() < kMgtImageSize) image.resize(kMgtImageSize);
    return image;
}

fuzz_checks::ReaderTally<5> tally({"fdi", "udi", "td0", "mgt", "mdr"});

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const u8> bytes(data + 1, size - 1);
    switch (tally.pick(data[0])) {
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
            if (const std::optional<Catalogue> mgt = readMgt(mgtImage(bytes, (data[0] & 0xE0) == 0xE0)))
                fuzz_checks::checkCatalogue(*mgt);
            break;
        default:
            fuzz_checks::checkCatalogue(readMdr(bytes));
            break;
    }
    return 0;
}
