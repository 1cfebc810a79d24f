#include "formats/screen_file.h"

#include <string>

namespace {

constexpr std::size_t kScreenSize = 6912;
constexpr std::size_t kBitmapSize = 6144;
constexpr u16 kScreenAddress = 16384;
// The largest of them: a 640x256 Layer 2 picture.
constexpr std::size_t kLargestScreen = 81920;

bool isScreenExtension(std::string_view ext) {
    for (std::string_view known : {"scr", "shc", "shr", "slr", "sl2", "nxi"})
        if (ext == known) return true;
    return false;
}

}  // namespace

bool looksLikeScreenFile(std::size_t size, std::string_view ext) {
    if (size == kScreenSize) return true;
    return isScreenExtension(ext) && size >= kBitmapSize && size <= kLargestScreen;
}

Catalogue readScreenFile(std::span<const u8> bytes, std::string_view fileName) {
    CatalogueEntry e;
    e.name = shownName(fileName);
    e.type = 'C';
    e.totalSize = static_cast<unsigned>(bytes.size());
    e.codeStart = kScreenAddress;
    e.code.assign(bytes.begin(), bytes.end());
    Catalogue catalogue;
    catalogue.setKind(InputKind::ScreenFile);
    catalogue.entries.push_back(std::move(e));
    return catalogue;
}
