/*
 * Shows an opened file's catalogue as a list and turns keys and presses into reactions that open
 * an entry or quit. One table, kCatalogue, serves the key dispatch, the key bar and the pointer
 * handling, and opening ends in openSelected(), which picks the screen for the entry selected in
 * list_. rows() depends on width_ and height_ through blocksRows(), so list_ must be refitted when
 * either changes, as layOut() does.
 */
#include "ui/catalogue.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "base/attr.h"
#include "base/split_lines.h"
#include "console/conio.h"
#include "picture/picture_entry.h"
#include "ui/disassembly_screen.h"
#include "ui/listing_screen.h"
#include "ui/picture_screen.h"
#include "ui/screen_rows.h"

namespace ui {

namespace {

using namespace conio;
using C = CatalogueScreen;

constexpr int kFirstRow = 3;  // row 1 title, row 2 column heading
constexpr int kWheelRows = 3;
// Far enough to reach either end.

constexpr auto kCatalogue = joinedRows<C, 3, 6>(
    {{
        {{{kEnter}, 1, "Open  ", "open the program or picture chosen (a code file: its disassembly)"},
         [](C& s) { return s.openSelected(); }},
        {{{kEsc}, 2, "Quit  ", "quit", nullptr, nullptr, true}, [](C&) { return Reaction::close(); }},
        {{{kF10, 'q'}, 3, "Quit  ", "quit", nullptr, nullptr, true}, [](C&) { return Reaction::quit(); }},
    }},
    listMoveRows<C>({"the program before", "the next program", "a page back", "a page on", "the first program",
                     "the last program"}));


// The entries that open: programs (as listings), pictures and other code
// files (as their disassembly).
bool opens(const CatalogueEntry& e) { return e.isBasic || !e.code.empty(); }

// Keeps the high nibble and sets the low one to 8, so 0x1F becomes 0x18.
u8 dimmed(u8 attr) { return static_cast<u8>((attr & 0xF0) | 0x08); }

// In UTF-8 the bytes after a character's first have the form 10xxxxxx; a cut before one would
// split the character.
bool continuesCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// `path` in at most `width` cells (at least three): whole when it fits,
// else its start and its end (the file's own name) with "..." between,
// cut between characters.
std::string shortenedPath(const std::string& path, std::size_t width) {
    constexpr std::string_view kGap = "...";
    if (path.size() <= width) return path;
    if (width <= kGap.size()) return std::string(kGap);
    const std::size_t room = width - kGap.size();
    // A third of the room goes to the start, the rest to the end: for 40 bytes in a width of 20,
    // room is 17, head 5 and tail 28, giving 5 + 3 + 12. The loops below move head back and tail
    // forward, so the result can shrink but not grow.
    std::size_t head = room / 3, tail = path.size() - (room - head);
    while (head > 0 && continuesCharacter(path[head])) --head;
    while (tail < path.size() && continuesCharacter(path[tail])) ++tail;
    return path.substr(0, head) + std::string(kGap) + path.substr(tail);
}

// The title row: the format, the path, the label, and what is odd about
// the container (which member of a zip archive it is, a bad checksum). On a
// row too narrow for all of it, the path gives way, not the rest.
std::string titleRow(const Catalogue& catalogue, const std::string& path, int width) {
    const std::string head = catalogue.format + ": ";
    std::string tail;
    if (!catalogue.label.empty()) tail += "  \"" + catalogue.label + "\"";
    for (const std::string& w : catalogue.warnings) tail += "  (" + w + ")";
    const std::size_t cells = static_cast<std::size_t>(std::max(0, width - 1));
    // With a head of 5, a tail of 10 and a width of 80, the path gets 79 - 15 = 64. The sizes are
    // unsigned, so they are compared before subtracting.
    const std::size_t rest = head.size() + tail.size();
    // At least "..." stands for the path.
    return head + shortenedPath(path, std::max<std::size_t>(3, rest < cells ? cells - rest : 0)) + tail;
}

}  // namespace

std::span<const Command<CatalogueScreen>> catalogueCommands() { return kCatalogue; }

const KeyBar& catalogueKeyBar() {
    static const KeyBar bar(infosOf(catalogueCommands()));
    return bar;
}

// opened, config and saveFormat are held by reference or pointer and must outlive the screen.
// catalogue_ has to stay declared ahead of list_, whose test reads it through this.
CatalogueScreen::CatalogueScreen(OpenedFile& opened, std::string fileName, std::size_t selected,
                                 const ConfigBlock& config, const OutputFormat& saveFormat)
    : opened_(opened),
      catalogue_(opened.catalogue),
      fileName_(std::move(fileName)),
      list_(true, selected, [this](std::size_t i) { return opens(catalogue_.entries[i]); }),
      config_(config),
      saveFormat_(&saveFormat) {
    list_.fit(catalogue_.entries.size(), static_cast<std::size_t>(rows()));
}

std::string CatalogueScreen::blocksText(std::size_t entry) const {
    const std::string blocks = blockStates(catalogue_.entries[entry].recorded);
    return "#" + std::to_string(entry + 1) + " blocks: " + (blocks.empty() ? "none" : blocks);
}

// Looks beyond the selected entry, so the list keeps its height while the selection moves. At
// width 80 a text of 79 characters takes one row and one of 80 takes two, where the loop stops.
int CatalogueScreen::blocksRows() const {
    int rows = 0;
    for (std::size_t i = 0; i < catalogue_.entries.size() && rows < 2; ++i)
        if (!catalogue_.entries[i].recorded.empty())
            rows = std::max(rows, blocksText(i).size() + 1 > static_cast<std::size_t>(width_) ? 2 : 1);
    return rows;
}

// On 25 rows with one row of blocks this gives 21: the list fills rows 3 to 23, the blocks row 24
// and the key bar row 25.
int CatalogueScreen::rows() const { return std::max(1, height_ - kFirstRow - blocksRows()); }

void CatalogueScreen::layOut(int width, int height) {
    width_ = width;
    height_ = height;
    list_.fit(catalogue_.entries.size(), static_cast<std::size_t>(rows()));
}

void CatalogueScreen::draw() {
    const Palette& palette = config_.palette;
    window(1, 1, width_, height_);
    const std::vector<std::string> text = splitLines(formatCatalogue(catalogue_));
    putRow(1, titleRow(catalogue_, fileName_, width_), palette[Role::Title], width_);
    // The text has a heading line, the column heading, then one row per entry.
    constexpr std::size_t kEntryLines = 2;
    putRow(2, text.size() > 1 ? text[1] : "", palette[Role::LineNumber], width_);
    for (int k = 0; k < rows(); ++k) {
        const std::size_t i = list_.first() + static_cast<std::size_t>(k);
        if (i >= catalogue_.entries.size() || i + kEntryLines >= text.size()) {
            putRow(kFirstRow + k, "", palette[Role::Text], width_);
            continue;
        }
        u8 attr = opens(catalogue_.entries[i]) ? palette[Role::Text] : dimmed(palette[Role::Text]);
        if (i == list_.selected()) attr = swapNibbles(palette[Role::Text]);
        putRow(kFirstRow + k, text[i + kEntryLines], attr, width_);
    }
    if (const int blockRows = blocksRows(); blockRows > 0) {
        // Broken at the last blank that fits, where it needs two rows.
        std::string text = blocksText(list_.selected());
        std::string second;
        const std::size_t fits = static_cast<std::size_t>(std::max(1, width_ - 1));
        if (blockRows == 2 && text.size() > fits) {
            // A blank at index fits itself will do, as the first row then holds exactly fits
            // characters. second must be taken before resize() drops the rest.
            std::size_t cut = text.rfind(' ', fits);
            if (cut == std::string::npos || cut == 0) cut = fits;
            second = "  " + text.substr(cut + (text[cut] == ' ' ? 1 : 0));
            text.resize(cut);
        }
        putRow(height_ - blockRows, text, palette[Role::LineNumber], width_);
        // Written even when second is empty, so the end of a longer text drawn earlier does not
        // linger.
        if (blockRows == 2) putRow(height_ - 1, second, palette[Role::LineNumber], width_);
    }
    putKeyBar(height_, catalogueKeyBar(), palette);
}

bool CatalogueScreen::isWayOut(int key) const { return isWayOutIn(catalogueCommands(), key); }

Reaction CatalogueScreen::onKey(int key) { return runCommand(catalogueCommands(), *this, key); }

Reaction CatalogueScreen::openSelected() {
    const std::size_t selected = list_.selected();
    const CatalogueEntry& e = catalogue_.entries[selected];
    // Pictures are tested first, so an entry that is also BASIC or code opens as a picture.
    if (picture::isPictureEntry(e))
        return Reaction::open(std::make_unique<PictureScreen>(picture::pictureBytes(e), unpaddedName(e), config_.palette));
    if (!e.isBasic) return Reaction::open(codeFileScreen(e, config_.palette));
    return Reaction::open(std::make_unique<ListingScreen>(*catalogue_.program(selected), config_,
                                                          listingFileFor(opened_, selected, *saveFormat_)));
}

Reaction CatalogueScreen::onPointer(const Pointer& p) {
    using conio::PointerAction;
    if (auto r = answerListPointer(*this, catalogueCommands(), p, height_ - 1, catalogueKeyBar(), kWheelRows))
        return std::move(*r);
    if (p.action != PointerAction::Press) return Reaction::stay();
    if (p.button == 2) return Reaction::quit();
    // p.y counts from 0 and screen rows from 1, so p.y 2 is the first entry. Presses on the
    // headings or the blocks rows fall outside the range and do nothing.
    const int row = p.y + 1 - kFirstRow;
    if (p.button != 1 || row < 0 || row >= rows()) return Reaction::stay();
    if (!list_.selectShown(static_cast<std::size_t>(row))) return Reaction::stay();
    return openSelected();
}

}  // namespace ui
