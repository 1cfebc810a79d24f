#include "ui/find.h"

#include <string>

#include "console/conio.h"
#include "ui/dialog.h"
#include "ui/field.h"
#include "ui/win.h"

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
    const unsigned line = v.displayLineOf(found->at.line, found->at.offset);
    if (line < v.cur || line >= v.cur + static_cast<unsigned>(v.winRows)) v.cur = line;
    return true;
}

}  // namespace

bool askFind(Viewer& v, bool forward) {
    DialogFrame frame(v, {kWidth, kHeight, 0, kWidth / 2, 2, v.colors[10], forward ? " Find " : " Find backward "},
                      [] {
                          putAt(3, 2, "Text to find:");
                          putAt(3, 4, "[");
                          putAt(4 + kFieldCells, 4, "]");
                      });
    frame.open();
    const std::string text = editField({.column = 4, .row = 4, .cells = kFieldCells, .maxLength = kFieldCells - 1,
                                        .firstCode = 32, .lastCode = 255, .redrawOnExtended = true,
                                        .attr = v.colors[11]},
                                       frame, v.mouse);
    frame.close();
    conio::textattr(v.colors[0]);
    if (text.empty()) return false;
    v.findText = text;
    v.findForward = forward;
    v.match.reset();
    return search(v, forward);
}

bool findAgain(Viewer& v, bool sameDirection) {
    if (v.findText.empty()) return false;
    return search(v, sameDirection ? v.findForward : !v.findForward);
}
