// The listing: title row, the program's display lines, key bar.
#pragma once

#include "config/palette.h"
#include "formats/program.h"
#include "ui/screen.h"
#include "ui/viewer.h"

namespace ui {

class ListingScreen : public Screen {
public:
    ListingScreen(const Program& program, const ConfigBlock& config, SaveAs saveAs = {});

    // The first call decodes the program at the console's width; later ones
    // lay it out again when the width changed, the BASIC line on top
    // staying there.
    void layOut(int width, int height) override;
    void draw() override;
    Reaction onKey(int key) override;
    // Wheel: three lines. Left press: up in the upper half of the listing,
    // down in the lower; pressed on the title, the middle or the key-bar
    // row and released on the key bar, the key of that button. Right
    // button: as Esc.
    Reaction onPointer(const Pointer& p) override;
    Reaction onResult(const std::string& result) override;
    bool isWayOut(int key) const override;

    Viewer& viewer() { return v_; }

    // The commands (see listing_commands.cpp).
    Reaction openHelp();
    Reaction askSave();
    Reaction askGoTo();
    Reaction askFind(bool forward);
    Reaction findAgain(bool sameDirection);
    Reaction switchFlag(bool& flag);
    Reaction switchAid(bool& aid);
    Reaction jumpToLying(bool next);
    Reaction move(int key);

private:
    // What a dialog this screen opened was asked for.
    enum class Asked { Nothing, Save, GoTo, Find, FindBackward };

    Reaction command(int key);

    Viewer v_;
    bool laidOut_ = false;
    Asked asked_ = Asked::Nothing;
};

}  // namespace ui
