#include "ui/view.h"

#include <algorithm>
#include <string>

#include "base/attr.h"
#include "basic/spectrum_chars.h"
#include "console/conio.h"
#include "ui/listing_commands.h"

using namespace conio;

namespace ui {

void showString(const u8* ptr, const Palette& palette) {
    for (; *ptr != 0; ++ptr) {
        if (*ptr <= 8) textattr(palette.colors[*ptr - 1]);
        else if (*ptr == kHighlightMarker || *ptr == kInverseMarker) textattr(swapNibbles(palette[Role::Text]));
        else if (isGlyphCode(*ptr)) putglyph(glyphCodePoint(*ptr), glyphStandIn(*ptr));
        else putch(*ptr);
    }
}

namespace {

// The cells of `span` on display line `line` (drawn at `row`) in their
// colours with the nibbles exchanged.
void highlightSpan(const Viewer& v, unsigned line, int row, const Match& span) {
    if (line >= v.programLines || line >= v.listing.lineStart.size()) return;
    const std::size_t logical = v.listing.programLineOf(line);
    if (logical != span.at.line) return;
    const std::size_t start = v.listing.lineStart[line];
    const std::size_t end = line + 1 < v.listing.lineStart.size() && v.listing.lineStart[line + 1] != 0
                                ? v.listing.lineStart[line + 1]
                                : static_cast<std::size_t>(-1);
    const int indent = line == v.listing.firstLine[logical] ? 0 : 6;
    const std::size_t from = std::max(start, span.at.offset);
    const std::size_t to = std::min(end, span.at.offset + span.length);
    text_info screen;
    gettextinfo(&screen);
    for (std::size_t o = from; o < to; ++o) {
        const int x = indent + static_cast<int>(o - start) + 1;
        if (x > screen.screenwidth) break;
        Cell cell = cellAt(x, row);
        cell.attr = swapNibbles(cell.attr);
        puttextCells(x, row, x, row, &cell);
    }
}

// The match of a find and the selected jump target, highlighted alike;
// where the two overlap, their cells are highlighted once.
void highlightLine(const Viewer& v, unsigned line, int row, Highlights marks) {
    const Match* found = marks.found;
    const Match* selected = marks.selected;
    if (found && selected && found->at.line == selected->at.line) {
        const std::size_t a0 = found->at.offset, a1 = a0 + found->length;
        const std::size_t b0 = selected->at.offset, b1 = b0 + selected->length;
        if (std::max(a0, b0) < std::min(a1, b1)) {
            const std::size_t from = std::min(a0, b0);
            highlightSpan(v, line, row, Match{TextPos{selected->at.line, from}, std::max(a1, b1) - from});
            return;
        }
    }
    if (found) highlightSpan(v, line, row, *found);
    if (selected) highlightSpan(v, line, row, *selected);
}

}  // namespace

void showLine(const Viewer& v, unsigned line, int row, Highlights marks) {
    gotoxy(1, row);
    showString(v.listing.list[line], v.palette);
    highlightLine(v, line, row, marks);
    if (v.doubtful(line)) {
        // In the blank before the number; a five-digit number keeps its
        // digit, shown in inverse.
        Cell cell = cellAt(1, row);
        if (cell.ch == ' ') cell.ch = static_cast<u8>(kDoubtfulMark);
        cell.attr = swapNibbles(v.palette[Role::Text]);
        puttextCells(1, row, 1, row, &cell);
    }
}

void show(const Viewer& v, Highlights marks) {
    window(1, 2, v.winCols, v.winRows + 1);
    textattr(v.palette[Role::Text]);
    clrscr();
    window(1, 1, v.winCols, v.winRows + 2);
    const SList& list = v.listing.list;
    long n = static_cast<long>(list.size()) - static_cast<long>(v.cur);
    if (n > v.winRows) n = v.winRows;
    for (long k = 0; k < n; ++k) showLine(v, v.cur + static_cast<unsigned>(k), static_cast<int>(k) + 2, marks);
}

// The row that a one-line scroll uncovers is cleared in the listing colour,
// so a scrolled band is cell for cell what a full repaint would draw.
namespace {

void clearRow(const Viewer& v, int row) {
    gotoxy(1, row);
    textattr(v.palette[Role::Text]);
    clreol();
}

}  // namespace

void down(Viewer& v, Highlights marks) {
    movetext(1, 3, v.winCols, v.winRows + 1, 1, 2);
    clearRow(v, v.winRows + 1);
    showLine(v, v.cur + static_cast<unsigned>(v.winRows), v.winRows + 1, marks);
    ++v.cur;
}

void up(Viewer& v, Highlights marks) {
    movetext(1, 2, v.winCols, v.winRows, 1, 3);
    clearRow(v, 2);
    --v.cur;
    showLine(v, v.cur, 2, marks);
}

void showTitle(const Viewer& v) {
    gotoxy(1, 1);
    textattr(v.palette[Role::Title]);
    clreol();
    cputs(v.title.c_str());
    if (!v.flags.audit) return;
    // The count of lying numbers at the row's right end while the audit is on.
    const std::string count = "Lying: " + std::to_string(v.lying.size()) + " ";
    const int at = v.winCols - static_cast<int>(count.size()) + 1;
    if (at > static_cast<int>(v.title.size()) + 1) {
        gotoxy(at, 1);
        cputs(count.c_str());
    }
}

void showKeyBar(const Viewer& v) {
    gotoxy(1, v.winRows + 2);
    textattr(v.palette[Role::BarKey]);
    clreol();
    if (v.notice.empty()) {
        showString(reinterpret_cast<const u8*>(listingKeyBar().line().c_str()), v.palette);
        return;
    }
    std::string text = v.notice;
    if (static_cast<int>(text.size()) > v.winCols - 1) text.resize(static_cast<std::size_t>(v.winCols - 1));
    cputs(text.c_str());
}

}  // namespace ui
