#include "formats/disk_images.h"

#include <cstring>
#include <string>

#include "formats/fdi.h"
#include "formats/mdr.h"
#include "formats/mgt.h"
#include "formats/td0.h"
#include "formats/udi.h"

namespace {

OpenResult failure(std::string_view shown, std::string_view why) {
    return {std::nullopt, std::string(shown) + " " + std::string(why)};
}

// A TR-DOS disk from a sector image, or why there is none.
OpenResult trdosDisk(const SectorDisk& disk, InputKind kind, std::string_view shown) {
    if (const std::optional<std::string> why = whyNotTrdos(disk)) return failure(shown, *why);
    return {trdosCatalogueOf(disk, kind), ""};
}

std::optional<OpenResult> sectorImage(std::span<const u8> bytes, std::string_view extension, std::string_view shown,
                                      std::size_t maxBytes, bool byName) {
    if (looksLikeFdi(bytes)) return trdosDisk(*readFdi(bytes), InputKind::FdiImage, shown);
    if (looksLikeUdi(bytes)) return trdosDisk(*readUdi(bytes), InputKind::UdiImage, shown);
    if (looksLikeTd0(bytes) || (byName && extension == "td0" && hasTd0Signature(bytes))) {
        const Td0Result td0 = readTd0(bytes, maxBytes);
        if (!td0.disk) return failure(shown, td0.error);
        return trdosDisk(*td0.disk, InputKind::Td0Image, shown);
    }
    if (byName && extension == "fdi" && bytes.size() >= 3 && std::memcmp(bytes.data(), "FDI", 3) == 0)
        return failure(shown, "is a damaged FDI image");
    return std::nullopt;
}

}  // namespace

std::optional<OpenResult> openDiskImage(std::span<const u8> bytes, std::string_view extension, std::string_view shown,
                                        std::size_t maxBytes, bool byName) {
    if (std::optional<OpenResult> sectors = sectorImage(bytes, extension, shown, maxBytes, byName)) return sectors;
    // Content first: a cartridge named .mgt is still a cartridge.
    const bool mdr = looksLikeMdr(bytes), mgt = !mdr && looksLikeMgt(bytes);
    if (mdr || (!mgt && byName && extension == "mdr")) return OpenResult{readMdr(bytes), ""};
    if (mgt || (byName && extension == "mgt")) {
        std::optional<Catalogue> disk = readMgt(bytes);
        if (!disk) return failure(shown, "holds no +D/DISCiPLE directory");
        return OpenResult{std::move(disk), ""};
    }
    return std::nullopt;
}
