#include "ui/find.h"

#include "console/driver.h"
#include "ui/field_dialog.h"
#include "ui/listing_screen.h"
#include "ui/same_number.h"

namespace ui {

namespace {

constexpr int kWidth = 44;
constexpr int kHeight = 5;
constexpr int kFieldCells = 37;

// Where a search starts: just behind (or before) the match shown, else
// at the start of the line on the first listing row.
TextPos searchStart(const Viewer& v, const std::optional<Match>& match, bool forward) {
    if (match) {
        TextPos p = match->at;
        if (forward) ++p.offset;
        return p;
    }
    if (v.listing.lineStart.empty()) return {};
    return {v.listing.programLineOf(v.cur), v.listing.lineStart[v.cur]};
}

Reaction ask(ListingScreen& s, bool forward) {
    return Reaction::open(findDialog(s.viewer().palette, forward, [&s, forward](const std::string& text) {
        s.finder().start(s.viewer(), text, forward);
        return Reaction::redraw();
    }));
}

Reaction findAgain(ListingScreen& s, bool sameDirection) {
    return s.finder().again(s.viewer(), sameDirection) ? Reaction::redraw() : Reaction::stay();
}

using L = ListingScreen;

const Command<L> kFind[] = {
    {{{'/'}, 0, nullptr, "find a text, forward", nullptr, "find a text, forward"}, [](L& s) { return ask(s, true); }},
    {{{'?'}, 0, nullptr, "find a text, backward", nullptr, "find a text, backward"}, [](L& s) { return ask(s, false); }},
    {{{'n'}, 0, nullptr, "find again", nullptr, "find again"}, [](L& s) { return findAgain(s, true); }},
    {{{'N'}, 0, nullptr, "find again, the other way", nullptr, "find again, other way"},
     [](L& s) { return findAgain(s, false); }},
};

}  // namespace

std::unique_ptr<Screen> findDialog(const Palette& palette, bool forward, Then<const std::string&> text) {
    return std::make_unique<FieldDialog>(
        WinShape{kWidth, kHeight, 0, kWidth / 2, 2, palette[Role::Dialog], forward ? " Find " : " Find backward "},
        std::vector<WinText>{{3, 2, "Text to find:"}, {3, 4, "["}, {4 + kFieldCells, 4, "]"}},
        EntryField{.column = 4, .row = 4, .cells = kFieldCells, .maxLength = kLongestEntry, .firstCode = 32,
                   .lastCode = 255, .attr = palette[Role::Field],
                   .full = "The text to find is at its longest: 4095 characters"},
        palette, std::move(text));
}

void Find::start(Viewer& v, const std::string& text, bool forward) {
    text_ = text;
    forward_ = forward;
    match_.reset();
    search(v, forward);
}

bool Find::again(Viewer& v, bool sameDirection) {
    if (text_.empty()) return false;
    return search(v, sameDirection ? forward_ : !forward_);
}

bool Find::search(Viewer& v, bool forward) {
    if (!indexReady_) {
        index_.build(v.decoded);
        indexReady_ = true;
    }
    bool wrapped = false;
    const std::optional<Match> found = index_.find(text_, searchStart(v, match_, forward), forward, wrapped);
    if (!found) {
        v.notice = "Not found: " + text_;
        return false;
    }
    match_ = found;
    if (wrapped) v.notice = forward ? "Search went past the end, on from the top" : "Search went past the top, on from the end";
    v.notice = withWhich(v.notice, whichOfSame(v.decoded.lines(), found->at.line), "Found in ");
    const unsigned line = v.displayLineOf(found->at.line, found->at.offset);
    if (line < v.cur || line >= v.cur + static_cast<unsigned>(v.winRows)) v.cur = line;
    return true;
}

std::span<const Command<ListingScreen>> findCommands() { return kFind; }

}  // namespace ui
