// The catalogue screen: every file of a disk image, tape or snapshot, in
// the viewer's own look, with the BASIC programs to pick from. For a tape
// read from its signal, the row (or two) above the key bar tells the
// blocks of the file chosen in full: where each is and how it was read.
#pragma once

#include <span>
#include <string>

#include "config/palette.h"
#include "export/opened_file.h"
#include "formats/catalogue.h"
#include "export/output_format.h"
#include "ui/commands.h"
#include "ui/list_cursor.h"

namespace ui {

class CatalogueScreen : public Screen {
public:
    // `fileName` is shown as it is (safe text); `selected` is a BASIC entry;
    // the listings opened save in `saveFormat`, and write back into the
    // file opened when it is a TR-DOS image or a +3 disk.
    CatalogueScreen(OpenedFile& opened, std::string fileName, std::size_t selected, const ConfigBlock& config,
                    const OutputFormat& saveFormat = textFormat());

    void layOut(int width, int height) override;
    void draw() override;
    Reaction onKey(int key) override;
    // Wheel: three entries. Left press on a BASIC entry: opens it. A click
    // (press and release) on the key bar: the key of that button. Right
    // button: quit.
    Reaction onPointer(const Pointer& p) override;
    bool isWayOut(int key) const override;

    // The commands.
    Reaction openSelected();
    ListCursor& list() { return list_; }

private:
    int rows() const;
    // A tape read from its signal: the rows of the chosen file's blocks
    // (two where some file's would not fit in one), else none.
    int blocksRows() const;
    std::string blocksText(std::size_t entry) const;

    OpenedFile& opened_;
    const Catalogue& catalogue_;
    std::string fileName_;
    ListCursor list_;
    const ConfigBlock& config_;
    const OutputFormat* saveFormat_;
    int width_ = 80, height_ = 25;
};

std::span<const Command<CatalogueScreen>> catalogueCommands();
const KeyBar& catalogueKeyBar();

}  // namespace ui
