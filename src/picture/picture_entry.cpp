#include "picture/picture_entry.h"

#include "picture/screen_picture.h"

namespace picture {

bool isPictureEntry(const CatalogueEntry& entry) {
    if (entry.code.empty()) return false;
    return looksLikeScreen(entry.totalSize, entry.codeStart) ||
           (otherScreenMode(entry.totalSize) && entry.codeStart == kScreenAddress);
}

std::span<const u8> pictureBytes(const CatalogueEntry& entry) {
    if (isPictureEntry(entry)) return entry.code;
    return entry.program.screen;
}

std::optional<std::size_t> chosenPicture(const Catalogue& catalogue, const std::optional<std::string>& program) {
    if (program) {
        for (std::size_t i : selectEntries(catalogue, *program))
            if (!pictureBytes(catalogue.entries[i]).empty()) return i;
        return std::nullopt;
    }
    for (std::size_t i = 0; i < catalogue.entries.size(); ++i)
        if (isPictureEntry(catalogue.entries[i])) return i;
    for (std::size_t i = 0; i < catalogue.entries.size(); ++i)
        if (!catalogue.entries[i].program.screen.empty()) return i;
    return std::nullopt;
}

std::optional<std::size_t> loadingScreen(const Catalogue& catalogue) {
    for (std::size_t i = 0; i < catalogue.entries.size(); ++i) {
        const CatalogueEntry& e = catalogue.entries[i];
        if (!e.code.empty() && looksLikeScreen(e.totalSize, e.codeStart)) return i;
    }
    return std::nullopt;
}

}  // namespace picture
