// The listing's part that follows the program's jumps: select a target
// on screen, follow it, come back, and list the lines that refer to the
// line on top.
#include "ui/follow.h"

#include <algorithm>
#include <string>
#include <vector>

#include "ui/listing_code.h"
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

// Tab takes the next target on screen after the selected one (Shift+Tab
// the one before), coming round at either end; with none selected on
// screen, the first (or the last).
Reaction selectTarget(Viewer& v, bool forward) {
    const Jumps& jumps = v.jumps;
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < jumps.spotCount(); ++i)
        if (selectable(v, i)) order.push_back(i);
    if (order.empty()) {
        v.notice = "No jump on the screen";
        return Reaction::stay();
    }
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return before(jumps.spot(a), jumps.spot(b)); });
    const auto found = v.selectedSpot() ? std::find(order.begin(), order.end(), *jumps.selected) : order.end();
    std::size_t at = 0;
    if (found == order.end()) at = forward ? 0 : order.size() - 1;
    else at = static_cast<std::size_t>(found - order.begin() + (forward ? 1 : -1) + order.size()) % order.size();
    v.jumps.selected = order[at];
    return Reaction::redraw();
}

// Brings the BASIC line at `lineIndex` (program order) to the top,
// remembering the place left; `select` becomes the selected target.
// Where other lines share its number, the notice says which it is.
void jumpTo(Viewer& v, std::size_t lineIndex, std::optional<std::size_t> select) {
    v.jumps.remember(Place{v.placeOf(v.cur), v.jumps.selected});
    v.cur = v.listing.firstLine[lineIndex];
    v.jumps.selected = select;
    // Where numbers repeat, the number alone does not say which line this is.
    v.notice = withWhich(v.notice, whichOfSame(v.decoded.lines(), lineIndex), "At ");
}

// The target line comes to the top; where there is no such line, the one
// the machine goes on from. The notice says what the listing alone does
// not: a hidden number that differs, a missing line, a computed target.
Reaction follow(Viewer& v) {
    if (!v.selectedSpot()) {
        v.notice = "No jump selected: Tab selects one";
        return Reaction::stay();
    }
    if (const UsrCall* call = v.jumps.selectedUsr()) return openCodeAt(v, *call);
    const Reference& ref = v.jumps.xref.references[*v.jumps.selected];
    v.notice = followNotice(ref, v.jumps.xref.lineNumbers);
    if (ref.computed || ref.landing == Reference::kPastEnd) return Reaction::stay();
    jumpTo(v, ref.landing, std::nullopt);
    return Reaction::redraw();
}

Reaction goBack(Viewer& v) {
    const std::optional<Place> place = v.jumps.takeBack();
    if (!place) {
        v.notice = "No jump to come back from";
        return Reaction::stay();
    }
    v.cur = v.displayLineOf(place->top.line, place->top.offset);
    v.jumps.selected = place->selected;
    return Reaction::redraw();
}

Reaction showReferrers(Viewer& v) {
    if (v.programLines == 0) return Reaction::stay();
    const std::size_t top = v.placeOf(v.cur).line;
    const std::span<const std::size_t> referrers = v.jumps.xref.referrers(top);
    const u16 number = v.jumps.xref.lineNumbers[top];
    if (referrers.empty()) {
        v.notice = "No line refers to line " + std::to_string(number);
        return Reaction::stay();
    }
    return Reaction::open(referrersWindow(v.jumps.xref, referrers, number, v.palette,
                                                            [&v](std::size_t index) {
                                                                // The referring line comes to the top with its
                                                                // reference selected, so that Enter leads back
                                                                // and Backspace returns.
                                                                jumpTo(v, v.jumps.xref.references[index].lineIndex, index);
                                                                return Reaction::redraw();
                                                            }));
}

using L = ListingScreen;

const Command<L> kFollow[] = {
    {{{conio::kTab}, 0, nullptr, "select the next jump target or USR address on the screen; Esc lets it go", nullptr,
      "select next jump target"},
     [](L& s) { return selectTarget(s.viewer(), true); }},
    {{{conio::kBackTab}, 0, nullptr, "select the jump target before", nullptr, "select target before"},
     [](L& s) { return selectTarget(s.viewer(), false); }},
    {{{conio::kEnter}, 0, nullptr,
      "follow the jump selected: its line comes to the top; a USR address: its disassembly", nullptr,
      "follow the jump selected"},
     [](L& s) { return follow(s.viewer()); }},
    {{{conio::kBackspace}, 0, nullptr, "back to where the last jump was followed from", nullptr, "back from the jump"},
     [](L& s) { return goBack(s.viewer()); }},
    {{{'x'}, 0, nullptr, "list the lines that refer to the line on top", nullptr, "lines that refer to it"},
     [](L& s) { return showReferrers(s.viewer()); }},
};

}  // namespace

std::span<const Command<ListingScreen>> followCommands() { return kFollow; }

}  // namespace ui
