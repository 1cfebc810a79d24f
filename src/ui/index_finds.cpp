#include "ui/index_finds.h"

#include <cstdlib>

#include "base/shown.h"
#include "console/conio.h"
#include "formats/detect.h"
#include "ui/choice_list.h"
#include "ui/listing_screen.h"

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

// The listing of the place chosen, over this one.
Reaction openFound(Viewer& v, const archive::Place& place) {
    const OpenResult opened = openContainer(place.path);
    const std::size_t entry = static_cast<std::size_t>(place.number - 1);
    const Program* program = opened.catalogue ? opened.catalogue->program(entry) : nullptr;
    if (program == nullptr) {
        v.notice = opened.error.empty() ? shownPath(place.path) + " no longer holds that program" : opened.error;
        return Reaction::redraw();
    }
    ListingFile file{SaveAs{v.saveAs.format, opened.catalogue->entries[entry].name}, {}, entry};
    return Reaction::open(std::make_unique<ListingScreen>(*program, ConfigBlock{v.flags, v.palette}, std::move(file)));
}

Reaction openFinds(Viewer& v, const IndexLookup& index) {
    if (!index.finds) {
        v.notice = "No index: KELMOT_INDEX names none (kelmot --index=DB DIR makes one)";
        return Reaction::stay();
    }
    const archive::IndexFinds& finds = *index.finds;
    if (finds.empty()) {
        v.notice = "No copies or versions of the program in the index";
        return Reaction::stay();
    }
    std::vector<std::string> rows;
    for (const archive::Place& copy : finds.copies) rows.push_back(placeRow(copy, "copy"));
    for (const archive::GroupMember& m : finds.versions) {
        const std::string share = std::to_string(m.share.value_or(0)) + "%";
        rows.push_back(placeRow(m.place, std::string(4 - std::min<std::size_t>(4, share.size()), ' ') + share));
    }
    return Reaction::open(std::make_unique<ChoiceList>(
        ChoiceRows{" " + archive::findsNotice(finds) + " ", std::move(rows), kFindsWidth}, findKeys(), v.palette,
        [&v, places = placesOf(finds)](std::size_t row) { return openFound(v, places[row]); }));
}

using L = ListingScreen;

const Command<L> kIndex[] = {
    {{{'i'}, 0, nullptr, "the program's copies and versions in the index that KELMOT_INDEX names; Enter opens one",
      nullptr, "copies, versions (index)"},
     [](L& s) { return openFinds(s.viewer(), s.index()); }},
};

}  // namespace

Reaction lookUpInIndex(Viewer& v, IndexLookup& index) {
    const char* db = std::getenv("KELMOT_INDEX");
    if (db == nullptr || *db == '\0') return Reaction::stay();
    // The first screen is seen before the index is opened.
    conio::flush();
    try {
        index.finds = archive::findInIndex(db, v.program, static_cast<int>(index.entry) + 1);
    } catch (const archive::DatabaseError& e) {
        if (v.notice.empty()) v.notice = "Index " + shownPath(db) + ": " + shownText(e.what());
        return Reaction::redraw();
    }
    if (index.finds->empty() || !v.notice.empty()) return Reaction::stay();
    v.notice = archive::findsNotice(*index.finds);
    return Reaction::redraw();
}

std::span<const Command<ListingScreen>> indexCommands() { return kIndex; }

}  // namespace ui
