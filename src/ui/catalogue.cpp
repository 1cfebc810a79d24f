#include "ui/catalogue.h"

#include <algorithm>
#include <sstream>
#include <vector>

#include "base/attr.h"
#include "console/conio.h"
#include "ui/screen.h"
#include "ui/view.h"

using namespace conio;

namespace {

// Only what works here.
const u8 kCatalogueKeys[] = "\aEnter\bOpen  \a Esc\bQuit  \a 10\bQuit  ";

constexpr int kFirstRow = 3;  // row 1 title, row 2 column heading
constexpr int kWheelRows = 3;

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

int rowsFor(int height) { return std::max(1, height - kFirstRow); }

void screenSize(int& width, int& height) {
    text_info ti;
    gettextinfo(&ti);
    width = ti.screenwidth;
    height = ti.screenheight;
}

u8 dimmed(u8 attr) { return static_cast<u8>((attr & 0xF0) | 0x08); }

void putRow(int row, const std::string& text, u8 attr, int width) {
    gotoxy(1, row);
    textattr(attr);
    clreol();
    cputs(text.substr(0, static_cast<std::size_t>(width - 1)).c_str());
}

void draw(const CatalogueView& v, const u8* colors) {
    int width, height;
    screenSize(width, height);
    const int scroll = _wscroll;
    _wscroll = 0;
    window(1, 1, width, height);
    const std::vector<std::string> text = lines(formatCatalogue(v.catalogue));
    const Catalogue& cat = v.catalogue;
    std::string title = cat.format + ": " + v.fileName;
    if (!cat.label.empty()) title += "  \"" + cat.label + "\"";
    for (const std::string& w : cat.warnings) title += "  (" + w + ")";
    putRow(1, title, colors[8], width);
    // The text has a heading line, the column heading, then one row per entry.
    constexpr std::size_t kEntryLines = 2;
    putRow(2, text.size() > 1 ? text[1] : "", colors[4], width);
    const int rows = rowsFor(height);
    for (int k = 0; k < rows; ++k) {
        const std::size_t i = v.top + static_cast<std::size_t>(k);
        if (i >= cat.entries.size() || i + kEntryLines >= text.size()) {
            putRow(kFirstRow + k, "", colors[0], width);
            continue;
        }
        u8 attr = cat.entries[i].isBasic ? colors[0] : dimmed(colors[0]);
        if (i == v.selected) attr = swapNibbles(colors[0]);
        putRow(kFirstRow + k, text[i + kEntryLines], attr, width);
    }
    gotoxy(1, height);
    textattr(colors[6]);
    clreol();
    showString(kCatalogueKeys, colors);
    _wscroll = scroll;
}

// The BASIC entry `steps` away from the selection (forward or back),
// stopping at the last one there is.
std::size_t moved(const CatalogueView& v, int steps) {
    std::size_t at = v.selected;
    const auto& e = v.catalogue.entries;
    for (int n = 0; n < std::abs(steps); ++n) {
        std::size_t i = at;
        do i = steps > 0 ? i + 1 : i - 1;
        while (i < e.size() && !e[i].isBasic);
        if (i >= e.size()) break;
        at = i;
    }
    return at;
}

void keepInView(CatalogueView& v) {
    int width, height;
    screenSize(width, height);
    const std::size_t rows = static_cast<std::size_t>(rowsFor(height));
    if (v.selected < v.top) v.top = v.selected;
    if (v.selected >= v.top + rows) v.top = v.selected - rows + 1;
}

enum class Step { Stay, Open, Quit };

Step onKey(CatalogueView& v, int key) {
    int width, height;
    screenSize(width, height);
    const int page = std::max(1, rowsFor(height) - 1);
    const int far = static_cast<int>(v.catalogue.entries.size());
    switch (key) {
        case kEnter: return Step::Open;
        case kEsc: case kF10: case 'q': return Step::Quit;
        case kUp: case 'k': v.selected = moved(v, -1); break;
        case kDown: case 'j': v.selected = moved(v, 1); break;
        case kPgUp: case 'b': v.selected = moved(v, -page); break;
        case kPgDn: case ' ': v.selected = moved(v, page); break;
        case kHome: case 'g': v.selected = moved(v, -far); break;
        case kEnd: case 'G': v.selected = moved(v, far); break;
        default: break;
    }
    return Step::Stay;
}

Step onPointer(CatalogueView& v, const Event& e) {
    if (e.action == PointerAction::WheelUp || e.action == PointerAction::WheelDown) {
        v.selected = moved(v, e.action == PointerAction::WheelUp ? -kWheelRows : kWheelRows);
        return Step::Stay;
    }
    if (e.action != PointerAction::Press) return Step::Stay;
    if (e.button == 2) return Step::Quit;
    const std::size_t i = v.top + static_cast<std::size_t>(e.y + 1 - kFirstRow);
    if (e.button != 1 || e.y + 1 < kFirstRow || i >= v.catalogue.entries.size()) return Step::Stay;
    if (!v.catalogue.entries[i].isBasic) return Step::Stay;
    v.selected = i;
    return Step::Open;
}

}  // namespace

std::optional<std::size_t> runCatalogue(CatalogueView& v, const Palette& palette, Mouse& mouse) {
    const u8* colors = palette.colors;
    _setcursortype(_NOCURSOR);
    int width, height;
    screenSize(width, height);
    bool fits = width >= kMinCols && height >= kMinRows;
    keepInView(v);
    if (fits) draw(v, colors);
    else drawTooSmall(width, height);
    for (;;) {
        const Event e = nextEvent(mouse);
        Step step = Step::Stay;
        if (e.type == EventType::Resize) {
            resize(e.width, e.height);
            fits = e.width >= kMinCols && e.height >= kMinRows;
        } else if (!fits) {
            if (e.type == EventType::Key && (e.key == kEsc || e.key == kF10 || e.key == 'q')) return std::nullopt;
            continue;
        } else if (e.type == EventType::Key) {
            step = onKey(v, e.key);
        } else if (e.type == EventType::Pointer) {
            step = onPointer(v, e);
        }
        if (step == Step::Quit) return std::nullopt;
        if (step == Step::Open) return v.selected;
        if (!fits) {
            drawTooSmall(e.width, e.height);
            continue;
        }
        keepInView(v);
        draw(v, colors);
    }
}
