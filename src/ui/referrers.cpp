#include "ui/referrers.h"

#include <algorithm>
#include <cstdio>

#include "base/attr.h"
#include "console/conio.h"
#include "ui/jumps.h"
#include "ui/screen_rows.h"
#include "ui/win.h"

namespace ui {

namespace {

using namespace conio;
using R = ReferrersWindow;

constexpr int kWidth = 44;
constexpr int kMostRows = 10;

const Command<R> kReferrers[] = {
    {{{kEnter}, 1, "GoTo  ", "go to the line chosen"}, [](R& s) { return s.choose(); }},
    {{{kEsc}, 2, "Close ", "close the window", nullptr, nullptr, true}, [](R&) { return Reaction::close(); }},
    {{{kUp, 'k'}, 0, nullptr, "the line before"}, [](R& s) { return s.list().moveBy(-1); }},
    {{{kDown, 'j'}, 0, nullptr, "the next line"}, [](R& s) { return s.list().moveBy(1); }},
    {{{kPgUp, 'b'}, 0, nullptr, "a page back"}, [](R& s) { return s.list().page(-1); }},
    {{{kPgDn, ' '}, 0, nullptr, "a page on"}, [](R& s) { return s.list().page(1); }},
    {{{kHome, 'g'}, 0, nullptr, "the first line"}, [](R& s) { return s.list().toEnd(false); }},
    {{{kEnd, 'G'}, 0, nullptr, "the last line"}, [](R& s) { return s.list().toEnd(true); }},
};

}  // namespace

std::span<const Command<ReferrersWindow>> referrerCommands() { return kReferrers; }

const KeyBar& referrerKeyBar() {
    static const KeyBar bar(infosOf(referrerCommands()));
    return bar;
}

std::string referrerRow(const Reference& reference) {
    char place[24];
    std::snprintf(place, sizeof place, "%5u:%-3u", unsigned{reference.line}, reference.statement);
    std::string row = std::string(place) + keywordText(reference) + " " + targetText(reference);
    if (reference.digitsDiffer) row += " (hides " + std::to_string(reference.target) + ")";
    if (reference.missing) row += " (no line " + std::to_string(reference.target) + ")";
    return row;
}

ReferrersWindow::ReferrersWindow(const CrossReferences& xref, std::span<const std::size_t> indices, u16 line,
                                 const Palette& palette, Then<std::size_t> chosen)
    : indices_(indices.begin(), indices.end()),
      title_(" Lines that refer to " + std::to_string(line) + " "),
      color_(palette[Role::Dialog]),
      palette_(palette),
      chosen_(std::move(chosen)) {
    for (std::size_t i : indices_) rows_.push_back(referrerRow(xref.references[i]));
    list_.fit(rows_.size(), static_cast<std::size_t>(std::min<int>(kMostRows, static_cast<int>(rows_.size()))));
}

int ReferrersWindow::left() const { return width_ / 2 - kWidth / 2; }
int ReferrersWindow::top() const {
    return height_ / 2 - (std::min<int>(kMostRows, static_cast<int>(rows_.size())) + 1) / 2;
}

void ReferrersWindow::layOut(int width, int height) {
    width_ = width;
    height_ = height;
}

void ReferrersWindow::draw() {
    const int rows = std::min<int>(kMostRows, static_cast<int>(rows_.size()));
    putWindowKeyBar(referrerKeyBar(), palette_);
    setWin(left(), top(), kWidth, rows + 1, 0, color_, title_.c_str());
    for (int k = 0; k < rows; ++k) {
        const std::size_t i = list_.first() + static_cast<std::size_t>(k);
        textattr(i == list_.selected() ? swapNibbles(color_) : color_);
        const std::string text = " " + rows_[i].substr(0, kWidth - 3);
        putAt(2, k + 2, (text + std::string(static_cast<std::size_t>(kWidth - 1) - text.size(), ' ')).c_str());
    }
    textattr(color_);
}

Reaction ReferrersWindow::onKey(int key) { return runCommand(referrerCommands(), *this, key); }

bool ReferrersWindow::isWayOut(int key) const { return isWayOutIn(referrerCommands(), key); }

Reaction ReferrersWindow::choose() { return closeWith(chosen_, indices_[list_.selected()]); }

Reaction ReferrersWindow::onPointer(const Pointer& p) {
    using conio::PointerAction;
    if (auto r = answerListPointer(*this, referrerCommands(), p, height_ - 1, referrerKeyBar())) return std::move(*r);
    if (p.action != PointerAction::Press) return Reaction::stay();
    if (p.button == 2) return Reaction::close();
    // Pointer cells are 0-based, the window's rows 1-based from its frame.
    const int row = p.y + 1 - top() - 1;
    const int rows = std::min<int>(kMostRows, static_cast<int>(rows_.size()));
    const int x = p.x + 1 - left();
    if (p.button != 1 || row < 0 || row >= rows || x < 1 || x > kWidth) return Reaction::stay();
    if (!list_.selectShown(static_cast<std::size_t>(row))) return Reaction::stay();
    return choose();
}

}  // namespace ui
