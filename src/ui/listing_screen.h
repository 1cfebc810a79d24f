// The listing: title row, the program's display lines, key bar.
#pragma once

#include <optional>

#include "config/palette.h"
#include "formats/program.h"
#include "ui/screen.h"
#include "analysis/renumber.h"
#include "ui/viewer.h"
#include "index/lookup.h"

namespace ui {

class ListingScreen : public Screen {
public:
    ListingScreen(const Program& program, const ConfigBlock& config, SaveAs saveAs = {});

    // The first call decodes the program at the console's width; later ones
    // lay it out again when the width changed, the BASIC line on top
    // staying there.
    void layOut(int width, int height) override;
    void draw() override;
    // With KELMOT_INDEX naming an index: the program's copies and versions
    // in it, looked up and told in a notice.
    Reaction onShown() override;
    Reaction onKey(int key) override;
    // Wheel: three lines. Left press: up in the upper half of the listing,
    // down in the lower; pressed on the title, the middle or the key-bar
    // row and released on the key bar, the key of that button. Right
    // button: as Esc.
    Reaction onPointer(const Pointer& p) override;
    bool isWayOut(int key) const override;

    Viewer& viewer() { return v_; }

    // The commands (see listing_commands.cpp).
    Reaction openHelp();
    Reaction openMoreKeys();
    Reaction openMessages();
    Reaction askSave();
    Reaction askGoTo();
    Reaction askRenumber();
    // Writes the program back into the disk image it came from, after a
    // yes; a notice says how it went.
    Reaction askWriteBack();
    Reaction askFind(bool forward);
    Reaction findAgain(bool sameDirection);
    Reaction switchFlag(bool& flag);
    Reaction switchAid(bool& aid);
    // Decodes again, the same BASIC line (by its place) staying on top.
    Reaction decodeKeepingTop();
    // Go-to: the first line numbered `number`; the same number again, the
    // next line so numbered.
    void goToLine(unsigned number);
    Reaction jumpToLying(bool next);
    Reaction move(int key);
    // Jumps (see follow.cpp).
    Reaction selectTarget(bool forward);
    Reaction follow();
    Reaction goBack();
    Reaction showReferrers();
    Reaction escape();
    // Editing (edit_line.cpp): the selected or top line opened in a field;
    // leaving a changed program asks first.
    Reaction editLine();
    Reaction quit();
    Reaction leave();
    // Machine code (listing_code.cpp).
    Reaction switchAddresses();
    Reaction openDisassembly();
    Reaction openUsrTarget();
    Reaction openPicture();
    // The disassembly where a USR call goes, or a notice when the program
    // and the files it loads do not hold that address.
    Reaction openCodeAt(const UsrCall& call);
    // The index (index_finds.cpp): the window of the copies and versions,
    // and the listing of the one chosen.
    Reaction openIndexFinds();
    Reaction openIndexFind(std::size_t row);

private:
    void writeBack();

    Reaction command(int key);
    // Brings the BASIC line at `lineIndex` (program order) to the top,
    // remembering the place left; `select` becomes the selected target.
    // Where other lines share its number, the notice says which it is.
    void jumpTo(std::size_t lineIndex, std::optional<std::size_t> select);
    // The reference chosen in the window of referring lines (its index).
    void followReferrer(std::size_t index);
    // The line to edit: the selected target's, else the top one (decoded
    // line index); none among the variables.
    std::optional<std::size_t> lineToEdit() const;
    // What the edit field closed with, entered into the program.
    void lineEntered(const std::string& typed);
    // Renumbers the program by the steps typed; none: they were no steps.
    void renumberBy(std::optional<RenumberSteps> steps);

    Viewer v_;
    bool laidOut_ = false;
    // The line (by its place) the last go-to brought to the top.
    std::optional<std::size_t> goneTo_;
    // Where the line being edited starts in the program.
    std::size_t editedAt_ = 0;
    // What the index holds of the program; none when no index was asked.
    std::optional<archive::IndexFinds> finds_;
};

}  // namespace ui
