// The picture screen: a SCREEN$ (a file of code, a loose .scr, a
// snapshot's screen) drawn with the terminal's cells, two pixels a cell.
// Where the terminal is too small the picture is scaled down, and a key
// shows it at full size, scrolled with the arrows. Screens of other modes
// are named, not drawn. Esc goes back.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "config/palette.h"
#include "picture/screen_picture.h"
#include "ui/commands.h"
#include "ui/picture_cells.h"

namespace ui {

class PictureScreen : public Screen {
public:
    // `bytes` (a SCREEN$ or a screen of another mode) and `name` (safe
    // text) are copied; so are `udgs`, a snapshot's user-defined graphics,
    // which u shows as a sheet.
    PictureScreen(std::span<const u8> bytes, std::string name, const Palette& palette,
                  std::span<const u8> udgs = {});

    void layOut(int width, int height) override;
    void draw() override;
    Reaction onKey(int key) override;
    // Wheel: scrolls at full size; a click on the key bar: that key; right
    // button: Esc.
    Reaction onPointer(const Pointer& p) override;
    bool isWayOut(int key) const override;

    // The commands.
    Reaction zoom();
    Reaction flash();
    Reaction switchUdgs();
    Reaction scroll(int key);

    // What the title row says (for tests).
    std::string titleText() const;
    bool fullSize() const { return fullSize_; }

private:
    int bandRows() const { return std::max(1, height_ - 2); }
    void drawBand();
    void putCells(const PictureCells& shown) const;

    std::optional<picture::ScreenPicture> picture_;
    std::string why_;  // what the bytes are, when they are not drawn
    std::string name_;
    const Palette& palette_;
    std::vector<u8> pixels_;
    std::vector<u8> udgs_;
    bool showsUdgs_ = false;
    bool flashes_ = false;
    bool secondPhase_ = false;
    bool fullSize_ = false;
    int left_ = 0, top_ = 0;  // cells scrolled at full size
    int width_ = 80, height_ = 25;
};

std::span<const Command<PictureScreen>> pictureCommands();
const KeyBar& pictureKeyBar(bool udgs);

}  // namespace ui
