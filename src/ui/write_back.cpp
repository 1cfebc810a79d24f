// W: the program written back into the disk image it came from, after a yes.
#include "analysis/code_moves.h"
#include "base/shown.h"
#include "ui/confirm.h"
#include "ui/edits.h"
#include "ui/listing_screen.h"

namespace ui {

Reaction Edits::askWriteBack(ListingScreen& s) {
    Viewer& v = s.viewer();
    if (into_.file == nullptr) {
        v.notice = "Only a program from a TR-DOS (.trd) or +3 (.dsk) disk image is written back";
        return Reaction::stay();
    }
    // Code that the program's own literal addresses call, moved since it
    // was opened, is named before anything is written.
    const std::vector<std::string> moved = codeMoves(opened_, v.program);
    if (!moved.empty()) messages_ = moved;
    const std::string warning = moved.empty() ? std::string()
                                              : std::to_string(moved.size()) + (moved.size() == 1 ? " call misses" : " calls miss") +
                                                    " its code now: M lists";
    return Reaction::open(writeBackDialog(v.palette, warning, [this, &s]() {
        writeBack(s);
        return Reaction::redraw();
    }));
}

void Edits::writeBack(ListingScreen& s) {
    Viewer& v = s.viewer();
    // The image must still be the one the program was read from: a write
    // by another program since is not undone.
    const IntoImageResult r = into_.file->replace(into_.entry, v.program);
    if (r.status != IntoImageStatus::Written && r.status != IntoImageStatus::NothingToWrite) {
        v.notice = "Not written: " + (r.error.empty() ? std::string("no TR-DOS or +3 disk image") : shownText(r.error));
        return;
    }
    // The program itself is in the image: leaving no longer loses a change,
    // and the image as written is the one a next W must find.
    v.markSaved();
    if (r.status == IntoImageStatus::Written) v.program.file = r.written;
    opened_ = v.program;
    v.notice = r.status == IntoImageStatus::NothingToWrite
                   ? shownPath(into_.file->path) + ": nothing to write"
                   : "Written into " + shownPath(into_.file->path) + "; the old image kept as " + shownPath(r.backup);
}

}  // namespace ui
