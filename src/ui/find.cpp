#include "ui/find.h"

#include "ui/field_dialog.h"
#include "ui/same_number.h"

namespace ui {

namespace {

constexpr int kWidth = 44;
constexpr int kHeight = 5;
constexpr int kFieldCells = 37;

// Where a search starts: just behind (or before) the match shown, else
// at the start of the line on the first listing row.
TextPos searchStart(const Viewer& v, bool forward) {
    if (v.match) {
        TextPos p = v.match->at;
        if (forward) ++p.offset;
        return p;
    }
    if (v.listing.lineStart.empty()) return {};
    return {v.listing.programLineOf(v.cur), v.listing.lineStart[v.cur]};
}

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

void startFind(Viewer& v, const std::string& text, bool forward) {
    v.findText = text;
    v.findForward = forward;
    v.match.reset();
    search(v, forward);
}

bool search(Viewer& v, bool forward) {
    if (!v.searchIndexReady) {
        v.searchIndex.build(v.decoded);
        v.searchIndexReady = true;
    }
    bool wrapped = false;
    const std::optional<Match> found = v.searchIndex.find(v.findText, searchStart(v, forward), forward, wrapped);
    if (!found) {
        v.notice = "Not found: " + v.findText;
        return false;
    }
    v.match = found;
    if (wrapped) v.notice = forward ? "Search went past the end, on from the top" : "Search went past the top, on from the end";
    v.notice = withWhich(v.notice, whichOfSame(v.decoded.lines(), found->at.line), "Found in ");
    const unsigned line = v.displayLineOf(found->at.line, found->at.offset);
    if (line < v.cur || line >= v.cur + static_cast<unsigned>(v.winRows)) v.cur = line;
    return true;
}

}  // namespace ui
