// The listing's commands that change what it shows: the switches, the
// reading aids, and movement.
#include <optional>

#include "ui/listing_screen.h"
#include "ui/same_number.h"
#include "ui/view.h"

namespace ui {

// The flags change how lines are built: decoded again, the BASIC line that
// was on the first listing row comes back there. It is found by its place
// in the program, not by its number: numbers may repeat.
Reaction ListingScreen::switchFlag(bool& flag) {
    flag = !flag;
    return decodeKeepingTop();
}

// The first line with the number (or the next number up) comes to the top;
// where several lines share it, the notice says which one this is, and the
// same number once more goes on to the next of them.
void ListingScreen::goToLine(unsigned number) {
    const ProgramLines& lines = v_.decoded.lines();
    const bool stillThere = goneTo_ && v_.cur < v_.programLines && v_.cur == v_.listing.firstLine[*goneTo_];
    goneTo_ = goToPlace(lines, number, stillThere ? goneTo_ : std::nullopt);
    if (!goneTo_) {
        v_.cur = 0;
        return;
    }
    v_.cur = v_.listing.firstLine[*goneTo_];
    const std::string which = whichOfSame(lines, *goneTo_);
    if (which.empty()) return;
    v_.notice = "At " + which + "; F5 " + std::to_string(lines[*goneTo_].basicLine) + " again: the next";
}

// The reading aids change how lines look but not which lines there are:
// the same BASIC line, by its place in the program, stays on top.
Reaction ListingScreen::switchAid(bool& aid) {
    aid = !aid;
    return decodeKeepingTop();
}

Reaction ListingScreen::decodeKeepingTop() {
    const Viewer::TopPlace top = v_.topPlace();
    decode();
    v_.putOnTop(top);
    return Reaction::redraw();
}

// Brings the next (or previous) lying number's line to the top.
Reaction ListingScreen::jumpToLying(bool next) {
    if (!v_.flags.audit) return Reaction::stay();
    std::optional<unsigned> found;
    for (const TextPos& p : v_.lying) {
        const unsigned line = v_.displayLineOf(p.line, p.offset);
        if (next && line > v_.cur) {
            found = line;
            break;
        }
        if (!next && line < v_.cur) found = line;
    }
    if (!found) {
        v_.notice = next ? "No lying number below" : "No lying number above";
        return Reaction::stay();
    }
    v_.cur = *found;
    return Reaction::redraw();
}

// Single steps move the band by a row and draw one line; page moves stop
// only when no more than a screenful is left below the top, and keep one
// line of overlap.
Reaction ListingScreen::move(int key) {
    const unsigned rows = static_cast<unsigned>(v_.winRows);
    const unsigned size = v_.listing.list.size();
    const unsigned linesLeft = size - v_.cur;
    unsigned& cur = v_.cur;
    switch (key) {
        case conio::kHome:
            if (cur == 0) return Reaction::stay();
            cur = 0;
            return Reaction::redraw();
        case conio::kEnd:
            if (linesLeft <= rows) return Reaction::stay();
            cur = size - rows;
            return Reaction::redraw();
        case conio::kUp:
            if (cur != 0) up(v_, highlights());
            return Reaction::stay();
        case conio::kDown:
            if (linesLeft > rows) down(v_, highlights());
            return Reaction::stay();
        case conio::kPgUp:
            if (cur == 0) return Reaction::stay();
            cur = cur + 1 > rows ? cur - (rows - 1) : 0;
            return Reaction::redraw();
        case conio::kPgDn:
            if (linesLeft <= rows) return Reaction::stay();
            cur = cur + rows - 1;
            return Reaction::redraw();
        default:
            return Reaction::stay();
    }
}

}  // namespace ui
