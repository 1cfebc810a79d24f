// The listing: title row, the program's display lines, key bar. It keeps
// the scrolling and the drawing; finding, following jumps, the machine
// code and editing are its parts, each with its own state and rows, whose
// tables it joins (ui/listing_commands.h).
#pragma once

#include <optional>

#include "config/palette.h"
#include "formats/program.h"
#include "ui/edits.h"
#include "ui/find.h"
#include "ui/index_finds.h"
#include "ui/screen.h"
#include "ui/view.h"
#include "ui/viewer.h"

namespace ui {

// What the listing is opened on besides the program: what F2 saves in,
// and where W writes the program back.
struct ListingFile {
    SaveAs saveAs;
    WriteBackTo into;
    // The program's entry in its file, which the index's finds leave out.
    std::size_t entry = 0;
};

// What F2 and W write for entry `entry` of `opened`'s catalogue: W only
// where the file's kind takes a program back.
ListingFile listingFileFor(OpenedFile& opened, std::size_t entry, const OutputFormat& format);

class ListingScreen : public Screen {
public:
    ListingScreen(const Program& program, const ConfigBlock& config, ListingFile file = {});

    // The first call decodes the program at the console's width; later ones
    // lay it out again when the width changed, the BASIC line on top
    // staying there.
    void layOut(int width, int height) override;
    void draw() override;
    // With KELMOT_INDEX naming an index: the program's copies and versions
    // in it, looked up once the listing is seen and told in a notice.
    Reaction onShown() override;
    Reaction onKey(int key) override;
    // Wheel: three lines. Left press: up in the upper half of the listing,
    // down in the lower; pressed on the title, the middle or the key-bar
    // row and released on the key bar, the key of that button. Right
    // button: as Esc.
    Reaction onPointer(const Pointer& p) override;
    bool isWayOut(int key) const override;

    Viewer& viewer() { return v_; }
    Find& finder() { return find_; }
    Edits& edits() { return edits_; }
    IndexLookup& index() { return index_; }
    // What the listing rows highlight: the match of a find, the jump
    // target selected.
    Highlights highlights() const { return {find_.match(), v_.selectedSpot()}; }

    // The program was changed (an edit, a renumbering): the title marked,
    // what was learnt of the old program forgotten, the lines decoded anew.
    void programChanged();
    // Decodes again, the same BASIC line (by its place) staying on top.
    Reaction decodeKeepingTop();

    // The listing's own commands (listing_commands.cpp, listing_actions.cpp).
    Reaction openHelp();
    Reaction openMoreKeys();
    Reaction askSave();
    Reaction askGoTo();
    Reaction switchFlag(bool& flag);
    Reaction switchAid(bool& aid);
    // Go-to: the first line numbered `number`; the same number again, the
    // next line so numbered.
    void goToLine(unsigned number);
    Reaction jumpToLying(bool next);
    Reaction move(int key);
    // Esc: lets go of a selected jump target first; without one, leaves.
    Reaction escape();
    // Leaving a changed program asks first.
    Reaction quit();
    Reaction leave();

private:
    Reaction command(int key);
    // One decoding pass with the switches of now (the find's text to look
    // in read anew).
    void decode();

    Viewer v_;
    Find find_;
    Edits edits_;
    IndexLookup index_;
    bool laidOut_ = false;
    // The line (by its place) the last go-to brought to the top.
    std::optional<std::size_t> goneTo_;
};

}  // namespace ui
