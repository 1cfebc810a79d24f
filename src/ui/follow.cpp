// The listing's commands that follow the program's jumps: select a target
// on screen, follow it, come back, and list the lines that refer to the
// line on top.
#include <algorithm>
#include <string>
#include <vector>

#include "ui/listing_screen.h"
#include "ui/referrers.h"
#include "ui/same_number.h"

namespace ui {

namespace {

// The display line a target's first character stands on.
unsigned spotLine(const Viewer& v, std::size_t index) {
    const Match& spot = v.jumps.spot(index);
    return v.displayLineOf(spot.at.line, spot.at.offset);
}

bool selectable(const Viewer& v, std::size_t index) {
    return v.jumps.spot(index).length != 0 && v.onScreen(spotLine(v, index));
}

// Spots in the order they stand in the text.
bool before(const Match& a, const Match& b) {
    return a.at.line != b.at.line ? a.at.line < b.at.line : a.at.offset < b.at.offset;
}

}  // namespace

// Tab takes the next target on screen after the selected one (Shift+Tab
// the one before), coming round at either end; with none selected on
// screen, the first (or the last).
Reaction ListingScreen::selectTarget(bool forward) {
    const Jumps& jumps = v_.jumps;
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < jumps.spotCount(); ++i)
        if (selectable(v_, i)) order.push_back(i);
    if (order.empty()) {
        v_.notice = "No jump on the screen";
        return Reaction::stay();
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return before(jumps.spot(a), jumps.spot(b)); });
    const auto found = v_.selectedSpot() ? std::find(order.begin(), order.end(), *jumps.selected) : order.end();
    std::size_t at = 0;
    if (found == order.end()) at = forward ? 0 : order.size() - 1;
    else at = static_cast<std::size_t>(found - order.begin() + (forward ? 1 : -1) + order.size()) % order.size();
    v_.jumps.selected = order[at];
    return Reaction::redraw();
}

void ListingScreen::jumpTo(std::size_t lineIndex, std::optional<std::size_t> select) {
    v_.jumps.remember(Place{v_.placeOf(v_.cur), v_.jumps.selected});
    v_.cur = v_.listing.firstLine[lineIndex];
    v_.jumps.selected = select;
    // Where numbers repeat, the number alone does not say which line this is.
    v_.notice = withWhich(v_.notice, whichOfSame(v_.decoded.lines(), lineIndex), "At ");
}

// The target line comes to the top; where there is no such line, the one
// the machine goes on from. The notice says what the listing alone does
// not: a hidden number that differs, a missing line, a computed target.
Reaction ListingScreen::follow() {
    if (!v_.selectedSpot()) {
        v_.notice = "No jump selected: Tab selects one";
        return Reaction::stay();
    }
    if (const UsrCall* call = v_.jumps.selectedUsr()) return openCodeAt(*call);
    const Reference& ref = v_.jumps.xref.references[*v_.jumps.selected];
    v_.notice = followNotice(ref, v_.jumps.xref.lineNumbers);
    if (ref.computed || ref.landing == Reference::kPastEnd) return Reaction::stay();
    jumpTo(ref.landing, std::nullopt);
    return Reaction::redraw();
}

Reaction ListingScreen::goBack() {
    const std::optional<Place> place = v_.jumps.takeBack();
    if (!place) {
        v_.notice = "No jump to come back from";
        return Reaction::stay();
    }
    v_.cur = v_.displayLineOf(place->top.line, place->top.offset);
    v_.jumps.selected = place->selected;
    return Reaction::redraw();
}

Reaction ListingScreen::showReferrers() {
    if (v_.programLines == 0) return Reaction::stay();
    const std::size_t top = v_.placeOf(v_.cur).line;
    const std::span<const std::size_t> referrers = v_.jumps.xref.referrers(top);
    const u16 number = v_.jumps.xref.lineNumbers[top];
    if (referrers.empty()) {
        v_.notice = "No line refers to line " + std::to_string(number);
        return Reaction::stay();
    }
    return Reaction::open(referrersWindow(v_.jumps.xref, referrers, number, v_.palette,
                                                            [this](std::size_t index) {
                                                                followReferrer(index);
                                                                return Reaction::redraw();
                                                            }));
}

// The referring line comes to the top with its reference selected, so
// that Enter leads back and Backspace returns.
void ListingScreen::followReferrer(std::size_t index) {
    jumpTo(v_.jumps.xref.references[index].lineIndex, index);
}

// Esc lets go of a selected target first; without one it leaves.
Reaction ListingScreen::escape() {
    if (!v_.selectedSpot()) return leave();
    v_.jumps.selected.reset();
    return Reaction::redraw();
}

}  // namespace ui
