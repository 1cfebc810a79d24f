#include "picture/picture_entry.h"

#include <algorithm>

#include "formats/loaded_code.h"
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

namespace {

// A loaded picture with where its LOAD stands.
struct Candidate {
    std::size_t place;
    const Program::CodeFile* file;
};

std::vector<Candidate> loadedPictures(const Program& program) {
    std::vector<Candidate> found;
    for (const bool screens : {false, true}) {
        const std::vector<Program::CodeFile>& files = screens ? program.screensLoaded : program.codeFiles;
        const std::vector<std::optional<std::size_t>> places = loadPlaces(program, screens);
        for (std::size_t i = 0; i < files.size(); ++i) {
            const bool picture = screens || (files[i].address == kScreenAddress && files[i].bytes.size() >= kBitmapSize);
            if (picture && places[i]) found.push_back({*places[i], &files[i]});
        }
    }
    std::stable_sort(found.begin(), found.end(), [](const Candidate& a, const Candidate& b) { return a.place < b.place; });
    return found;
}

}  // namespace

std::optional<LoadedPicture> loadedPicture(const Program& program, std::size_t upTo) {
    const std::vector<Candidate> found = loadedPictures(program);
    if (found.empty()) return std::nullopt;
    const Candidate* chosen = &found.front();
    for (const Candidate& c : found)
        if (c.place < upTo) chosen = &c;
    const std::span<const u8> bytes = chosen->file->bytes;
    return LoadedPicture{chosen->file->name, bytes.first(std::min(bytes.size(), kScreenSize))};
}

}  // namespace picture
