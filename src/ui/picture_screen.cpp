#include "ui/picture_screen.h"

#include <algorithm>

#include "base/grouped.h"
#include "console/conio.h"
#include "picture/udg_sheet.h"
#include "ui/picture_cells.h"
#include "ui/screen_rows.h"

namespace ui {

namespace {

using namespace conio;
using P = PictureScreen;

constexpr int kWheelRows = 3;
constexpr u8 kBackground = 0x00;

const Command<P> kPicture[] = {
    {{{'z'}, 1, "Zoom  ", "the picture at full size (arrows scroll it) or all of it"}, [](P& s) { return s.zoom(); }},
    {{{'f'}, 2, "Flash ", "FLASH's other phase: INK and PAPER of flashing cells change places"},
     [](P& s) { return s.flash(); }},
    {{{'u'}, 3, "UDGs  ", "a snapshot's 21 user-defined graphics (A to U), or the picture again"},
     [](P& s) { return s.switchUdgs(); }},
    {{{kEsc}, 4, "Back  ", "back to where the picture was opened from", nullptr, nullptr, true},
     [](P&) { return Reaction::close(); }},
    {{{kF10, 'q'}, 5, "Quit  ", "quit", nullptr, nullptr, true}, [](P&) { return Reaction::quit(); }},
    {{{kUp, 'k'}, 0, nullptr, "full size: up"}, [](P& s) { return s.scroll(kUp); }},
    {{{kDown, 'j'}, 0, nullptr, "full size: down"}, [](P& s) { return s.scroll(kDown); }},
    {{{kLeft, 'h'}, 0, nullptr, "full size: left"}, [](P& s) { return s.scroll(kLeft); }},
    {{{kRight, 'l'}, 0, nullptr, "full size: right"}, [](P& s) { return s.scroll(kRight); }},
    {{{kPgUp, 'b'}, 0, nullptr, "full size: a page up"}, [](P& s) { return s.scroll(kPgUp); }},
    {{{kPgDn, ' '}, 0, nullptr, "full size: a page down"}, [](P& s) { return s.scroll(kPgDn); }},
    {{{kHome, 'g'}, 0, nullptr, "full size: the top left corner"}, [](P& s) { return s.scroll(kHome); }},
    {{{kEnd, 'G'}, 0, nullptr, "full size: the bottom right corner"}, [](P& s) { return s.scroll(kEnd); }},
};

}  // namespace

std::span<const Command<PictureScreen>> pictureCommands() { return kPicture; }

const KeyBar& pictureKeyBar(bool udgs) {
    static const KeyBar withUdgs(infosOf(pictureCommands()));
    // A picture without a UDG sheet (a file's SCREEN$) has no u button.
    static const KeyBar withoutUdgs([] {
        std::vector<CommandInfo> infos = infosOf(pictureCommands());
        for (CommandInfo& info : infos)
            if (info.keys[0] == 'u') info.slot = 0;
        return infos;
    }());
    return udgs ? withUdgs : withoutUdgs;
}

PictureScreen::PictureScreen(std::span<const u8> bytes, std::string name, const Palette& palette,
                             std::span<const u8> udgs)
    : picture_(picture::screenPictureOf(bytes)), name_(std::move(name)), palette_(palette),
      udgs_(udgs.begin(), udgs.end()) {
    if (picture_) {
        pixels_ = picture::pixelsOf(*picture_);
        flashes_ = picture_->flashes();
    } else if (const std::optional<std::string> mode = picture::otherScreenMode(bytes.size())) {
        why_ = "Not drawn: " + *mode + " (" + groupedNumber(bytes.size()) + " bytes)";
    } else {
        why_ = "No SCREEN$: " + groupedNumber(bytes.size()) + " bytes";
    }
}

void PictureScreen::layOut(int width, int height) {
    width_ = width;
    height_ = height;
    scroll(0);
}

std::string PictureScreen::titleText() const {
    if (showsUdgs_) return "UDGs of " + name_ + ": A to U";
    std::string text = "SCREEN$: " + name_;
    if (!picture_) return text;
    if (picture_->attributesGiven < picture::kAttributesSize)
        text += "  (" + groupedNumber(picture_->attributesGiven) + " of 768 attributes)";
    if (fullSize_) text += "  full size";
    else if (!fitsAtFullSize(picture::kWidth, picture::kHeight, width_, bandRows()))
        text += "  scaled down (z: full size)";
    if (flashes_) text += secondPhase_ ? "  FLASH: 2nd phase" : "  FLASH: 1st phase (f)";
    return text;
}

void PictureScreen::draw() {
    window(1, 1, width_, height_);
    putRow(1, titleText(), palette_[Role::Title], width_);
    drawBand();
    putKeyBar(height_, pictureKeyBar(!udgs_.empty()), palette_);
}

void PictureScreen::drawBand() {
    const int rows = bandRows();
    for (int r = 0; r < rows; ++r) putRow(2 + r, "", kBackground, width_ + 1);
    if (showsUdgs_) {
        const std::vector<u8> sheet = picture::udgSheet(udgs_);
        putCells(fittedCells({sheet, picture::kUdgSheetWidth, picture::kUdgSheetHeight}, width_, rows));
        return;
    }
    if (!picture_) {
        putRow(2 + rows / 2, "  " + why_, palette_[Role::Text], width_);
        return;
    }
    const PictureCells shown =
        fullSize_ ? fullSizeCells({pixels_, picture::kWidth, picture::kHeight}, left_, top_, width_, rows)
                  : fittedCells({pixels_, picture::kWidth, picture::kHeight}, width_, rows);
    putCells(shown);
}

// `shown` in the middle of the band.
void PictureScreen::putCells(const PictureCells& shown) const {
    if (shown.columns == 0 || shown.rows == 0) return;
    const int x = 1 + (width_ - shown.columns) / 2, y = 2 + (bandRows() - shown.rows) / 2;
    puttextCells(x, y, x + shown.columns - 1, y + shown.rows - 1, shown.cells.data());
}

Reaction PictureScreen::switchUdgs() {
    if (udgs_.empty()) return Reaction::stay();
    showsUdgs_ = !showsUdgs_;
    return Reaction::redraw();
}

bool PictureScreen::isWayOut(int key) const { return isWayOutIn(pictureCommands(), key); }

Reaction PictureScreen::onKey(int key) { return runCommand(pictureCommands(), *this, key); }

Reaction PictureScreen::zoom() {
    if (!picture_ || showsUdgs_) return Reaction::stay();
    fullSize_ = !fullSize_;
    left_ = top_ = 0;
    return Reaction::redraw();
}

Reaction PictureScreen::flash() {
    if (!picture_ || !flashes_ || showsUdgs_) return Reaction::stay();
    secondPhase_ = !secondPhase_;
    pixels_ = picture::pixelsOf(*picture_, secondPhase_);
    return Reaction::redraw();
}

// At full size: moves the part shown, never past the picture's edges;
// key 0 only brings it back inside after a resize.
Reaction PictureScreen::scroll(int key) {
    const int rows = bandRows();
    const int lastLeft = std::max(0, picture::kWidth - width_);
    const int lastTop = std::max(0, picture::kHeight / 2 - rows);
    int left = left_, top = top_;
    switch (key) {
        case kUp: --top; break;
        case kDown: ++top; break;
        case kLeft: left -= 8; break;
        case kRight: left += 8; break;
        case kPgUp: top -= rows - 1; break;
        case kPgDn: top += rows - 1; break;
        case kHome: left = top = 0; break;
        case kEnd: left = lastLeft, top = lastTop; break;
        default: break;
    }
    left = std::clamp(left, 0, lastLeft);
    top = std::clamp(top, 0, lastTop);
    if (!fullSize_ || showsUdgs_ || (left == left_ && top == top_)) return Reaction::stay();
    left_ = left;
    top_ = top;
    return Reaction::redraw();
}

Reaction PictureScreen::onPointer(const Pointer& p) {
    if (p.action == PointerAction::WheelUp || p.action == PointerAction::WheelDown) {
        for (int i = 0; i < kWheelRows; ++i) scroll(p.action == PointerAction::WheelUp ? kUp : kDown);
        return Reaction::redraw();
    }
    if (p.action == PointerAction::Press && p.button == 2) return onKey(kEsc);
    const int key = clickedKey(p, height_ - 1, pictureKeyBar(!udgs_.empty()));
    return key != 0 ? onKey(key) : Reaction::stay();
}

}  // namespace ui
