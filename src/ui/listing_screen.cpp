#include "ui/listing_screen.h"

#include "analysis/code_moves.h"
#include "analysis/renumber.h"

#include "base/shown.h"
#include "console/conio.h"
#include "export/into_image.h"
#include "formats/catalogue.h"
#include "ui/confirm.h"
#include "ui/find.h"
#include "ui/gotoline.h"
#include "ui/help.h"
#include "ui/listing_commands.h"
#include "ui/messages_window.h"
#include "ui/renumber_dialog.h"
#include "ui/save.h"
#include "ui/view.h"

namespace ui {

namespace {

// Until the first layOut gives the console's size.
constexpr int kInitialCols = 80;
constexpr int kInitialRows = 23;

}  // namespace

ListingScreen::ListingScreen(const Program& program, const ConfigBlock& config, SaveAs saveAs)
    : v_(program, config, kInitialCols, kInitialRows) {
    v_.saveAs = std::move(saveAs);
}

void ListingScreen::layOut(int width, int height) {
    v_.winRows = height - 2;
    if (!laidOut_) {
        v_.winCols = width;
        v_.decode();
        laidOut_ = true;
    } else if (width != v_.winCols) {
        // A taller screen may leave fewer lines below the top than rows:
        // the view stays put, as after PgDn, rather than jumping.
        v_.layOutAt(width);
    }
}

void ListingScreen::draw() {
    conio::window(1, 1, v_.winCols, v_.winRows + 2);
    showTitle(v_);
    showKeyBar(v_);
    show(v_);
    conio::textattr(v_.palette[Role::Text]);
}

bool ListingScreen::isWayOut(int key) const { return isWayOutIn(listingCommands(), key); }

Reaction ListingScreen::command(int key) {
    // A notice stands on the key-bar row until the next command. Esc (or
    // the right button) right after one only puts it away: a user who
    // reads a message and presses Esc means the message, not the viewer.
    const bool hadNotice = !v_.notice.empty();
    v_.notice.clear();
    if (hadNotice && key == conio::kEsc) {
        showKeyBar(v_);
        return Reaction::stay();
    }
    Reaction r = runCommand(listingCommands(), *this, key);
    // A selected target that has left the screen is let go, as a pager
    // lets go of what scrolled away.
    if (v_.jumps.selected && !v_.selectedSpot()) v_.jumps.selected.reset();
    if (r.kind == Reaction::Kind::Stay && (hadNotice || !v_.notice.empty())) showKeyBar(v_);
    return r;
}

Reaction ListingScreen::onKey(int key) { return command(key); }

Reaction ListingScreen::onPointer(const Pointer& p) {
    using conio::PointerAction;
    constexpr int kWheelLines = 3;
    if (p.action == PointerAction::WheelUp || p.action == PointerAction::WheelDown) {
        for (int i = 0; i < kWheelLines; ++i) move(p.action == PointerAction::WheelUp ? conio::kUp : conio::kDown);
        return Reaction::stay();
    }
    const int last = v_.winRows + 1;
    const int half = last / 2;
    const bool inBand = p.fromY > 0 && p.fromY < last && p.fromY != half;
    if (p.action == PointerAction::Press && p.button == 1) {
        if (p.y > 0 && p.y < half) return command(conio::kUp);
        if (p.y > half && p.y < last) return command(conio::kDown);
        return Reaction::stay();
    }
    if (p.action != PointerAction::Release) return Reaction::stay();
    if (p.button == 2) return command(conio::kEsc);
    if (p.button != 1 || inBand || p.y != last) return Reaction::stay();
    const int key = listingKeyBar().keyAt(p.x);
    return key != 0 ? command(key) : Reaction::stay();
}

Reaction ListingScreen::openHelp() { return Reaction::open(helpWindow(v_.palette)); }

Reaction ListingScreen::openMoreKeys() { return Reaction::open(moreKeysWindow(v_.palette)); }

Reaction ListingScreen::openMessages() { return Reaction::open(std::make_unique<MessagesWindow>(v_.messages, v_.palette)); }

Reaction ListingScreen::askSave() {
    if (const std::string refusal = refusalOf(*v_.saveAs.format, v_.program); !refusal.empty()) {
        v_.notice = "Not saved: " + std::string(refusal);
        return Reaction::stay();
    }
    return Reaction::open(
        saveDialog(v_.palette, *v_.saveAs.format, [this](const std::string& name) { return saveListing(v_, name); }));
}

Reaction ListingScreen::askWriteBack() {
    if (v_.saveAs.file == nullptr) {
        v_.notice = "Only a program from a TR-DOS (.trd) or +3 (.dsk) disk image is written back";
        return Reaction::stay();
    }
    // Code that the program's own literal addresses call, moved since it
    // was opened, is named before anything is written.
    const std::vector<std::string> moved = codeMoves(v_.opened, v_.program);
    if (!moved.empty()) v_.messages = moved;
    const std::string warning = moved.empty() ? std::string()
                                              : std::to_string(moved.size()) + (moved.size() == 1 ? " call misses" : " calls miss") +
                                                    " its code now: M lists";
    return Reaction::open(writeBackDialog(v_.palette, warning, [this]() {
        writeBack();
        return Reaction::redraw();
    }));
}

void ListingScreen::writeBack() {
    const SaveAs& into = v_.saveAs;
    // The image must still be the one the program was read from: a write
    // by another program since is not undone.
    const IntoImageResult r = into.file->replace(into.entry, v_.program);
    if (r.status != IntoImageStatus::Written && r.status != IntoImageStatus::NothingToWrite) {
        v_.notice = "Not written: " + (r.error.empty() ? std::string("no TR-DOS or +3 disk image") : shownText(r.error));
        return;
    }
    // The program itself is in the image: leaving no longer loses a change,
    // and the image as written is the one a next W must find.
    v_.markSaved();
    if (r.status == IntoImageStatus::Written) v_.program.file = r.written;
    v_.opened = v_.program;
    v_.notice = r.status == IntoImageStatus::NothingToWrite
                    ? shownPath(into.file->path) + ": nothing to write"
                    : "Written into " + shownPath(into.file->path) + "; the old image kept as " + shownPath(r.backup);
}

Reaction ListingScreen::askRenumber() {
    // Refused before any steps are asked for.
    if (const std::string_view refusal = renumberRefusal(v_.program); !refusal.empty()) {
        v_.notice = "Not renumbered: " + std::string(refusal);
        return Reaction::stay();
    }
    return Reaction::open(renumberDialog(v_.palette, [this](std::optional<RenumberSteps> steps) {
        renumberBy(steps);
        return Reaction::redraw();
    }));
}

void ListingScreen::renumberBy(std::optional<RenumberSteps> steps) {
    if (!steps) {
        v_.notice = "Renumber takes START or START,STEP (START 0-9999, STEP 1-9999)";
        return;
    }
    std::vector<std::string> warnings;
    if (const std::string error = renumber(v_.program, *steps, warnings); !error.empty()) {
        v_.notice = "Not renumbered: " + error;
        return;
    }
    const Viewer::TopPlace top = v_.topPlace();
    v_.markChanged();
    v_.decode();
    v_.putOnTop(top);
    v_.messages = warnings;
    v_.notice = warnings.empty() ? "Renumbered"
                                 : "Renumbered; " + std::to_string(warnings.size()) +
                                       (warnings.size() == 1 ? " thing" : " things") + " to check: M lists them";
}

Reaction ListingScreen::askGoTo() {
    return Reaction::open(goToDialog(v_.palette, [this](unsigned line) {
        goToLine(line);
        return Reaction::redraw();
    }));
}

Reaction ListingScreen::askFind(bool forward) {
    return Reaction::open(findDialog(v_.palette, forward, [this, forward](const std::string& text) {
        startFind(v_, text, forward);
        return Reaction::redraw();
    }));
}

Reaction ListingScreen::findAgain(bool sameDirection) {
    if (v_.findText.empty()) return Reaction::stay();
    return search(v_, sameDirection ? v_.findForward : !v_.findForward) ? Reaction::redraw() : Reaction::stay();
}

}  // namespace ui
