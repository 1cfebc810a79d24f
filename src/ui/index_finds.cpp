// The listing's part of the archive index: after the first screen, the
// program is looked up in the index KELMOT_INDEX names; i lists what was
// found, and Enter opens one of them in a listing of its own.
#include <cstdlib>

#include "base/shown.h"
#include "console/conio.h"
#include "formats/detect.h"
#include "ui/choice_list.h"
#include "ui/listing_screen.h"
#include "ui/view.h"

namespace ui {

namespace {

constexpr auto kFindCommands = choiceCommands("Open  ", "open the program chosen");
constexpr int kFindsWidth = 76;

const ChoiceKeys& findKeys() {
    static const KeyBar bar(infosOf(std::span<const Command<ChoiceList>>(kFindCommands)));
    static const ChoiceKeys keys{kFindCommands, bar};
    return keys;
}

std::string placeRow(const archive::Place& place, const std::string& what) {
    return what + "  " + shownPath(place.path) + (place.member ? ":" + shownPath(*place.member) : "") + " #" +
           std::to_string(place.number) + " " + shownPath(place.name);
}

// The window's rows in order: the copies, then the versions.
std::vector<archive::Place> placesOf(const archive::IndexFinds& finds) {
    std::vector<archive::Place> places = finds.copies;
    for (const archive::GroupMember& m : finds.versions) places.push_back(m.place);
    return places;
}

}  // namespace

Reaction ListingScreen::onShown() {
    const char* index = std::getenv("KELMOT_INDEX");
    if (index == nullptr || *index == '\0') return Reaction::stay();
    // The first screen is seen before the index is opened.
    conio::flush();
    try {
        finds_ = archive::findInIndex(index, v_.opened, static_cast<int>(v_.saveAs.entry) + 1);
    } catch (const archive::DatabaseError& e) {
        if (v_.notice.empty()) v_.notice = "Index " + shownPath(index) + ": " + shownText(e.what());
        return Reaction::redraw();
    }
    if (finds_->empty() || !v_.notice.empty()) return Reaction::stay();
    v_.notice = archive::findsNotice(*finds_);
    return Reaction::redraw();
}

Reaction ListingScreen::openIndexFinds() {
    if (!finds_) {
        v_.notice = "No index: KELMOT_INDEX names none (kelmot --index=DB DIR makes one)";
        return Reaction::stay();
    }
    if (finds_->empty()) {
        v_.notice = "No copies or versions of the program in the index";
        return Reaction::stay();
    }
    std::vector<std::string> rows;
    for (const archive::Place& copy : finds_->copies) rows.push_back(placeRow(copy, "copy"));
    for (const archive::GroupMember& m : finds_->versions) {
        std::string share = std::to_string(m.share.value_or(0)) + "%";
        rows.push_back(placeRow(m.place, std::string(4 - std::min<std::size_t>(4, share.size()), ' ') + share));
    }
    return Reaction::open(std::make_unique<ChoiceList>(" " + archive::findsNotice(*finds_) + " ", std::move(rows),
                                                       findKeys(), v_.palette,
                                                       [this](std::size_t row) { return openIndexFind(row); },
                                                       kFindsWidth));
}

Reaction ListingScreen::openIndexFind(std::size_t row) {
    const archive::Place place = placesOf(*finds_)[row];
    const OpenResult opened = openContainer(place.path);
    const std::size_t entry = static_cast<std::size_t>(place.number - 1);
    const Program* program = opened.catalogue ? opened.catalogue->program(entry) : nullptr;
    if (program == nullptr) {
        v_.notice = opened.error.empty() ? shownPath(place.path) + " no longer holds that program" : opened.error;
        return Reaction::redraw();
    }
    SaveAs saveAs{.format = v_.saveAs.format, .name = opened.catalogue->entries[entry].name, .file = nullptr, .entry = entry};
    return Reaction::open(std::make_unique<ListingScreen>(*program, ConfigBlock{v_.flags, v_.palette}, std::move(saveAs)));
}

}  // namespace ui
