#include "ui/listing_screen.h"

#include "console/conio.h"
#include "ui/confirm.h"
#include "ui/gotoline.h"
#include "ui/help.h"
#include "ui/listing_commands.h"
#include "ui/save.h"

namespace ui {

namespace {

// Until the first layOut gives the console's size.
constexpr int kInitialCols = 80;
constexpr int kInitialRows = 23;

}  // namespace

ListingFile listingFileFor(OpenedFile& opened, std::size_t entry, const OutputFormat& format) {
    ListingFile file{SaveAs{&format, opened.catalogue.entries[entry].name}, {}, entry};
    if (opened.writesBack()) file.into = WriteBackTo{&opened, entry};
    return file;
}

ListingScreen::ListingScreen(const Program& program, const ConfigBlock& config, ListingFile file)
    : v_(program, config, kInitialCols, kInitialRows), edits_(program, file.into), index_{std::nullopt, file.entry} {
    v_.saveAs = std::move(file.saveAs);
}

void ListingScreen::layOut(int width, int height) {
    v_.winRows = height - 2;
    if (!laidOut_) {
        v_.winCols = width;
        decode();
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
    show(v_, highlights());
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

Reaction ListingScreen::onShown() { return lookUpInIndex(v_, index_); }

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

Reaction ListingScreen::askSave() {
    if (const std::string refusal = refusalOf(*v_.saveAs.format, v_.program); !refusal.empty()) {
        v_.notice = "Not saved: " + std::string(refusal);
        return Reaction::stay();
    }
    return Reaction::open(
        saveDialog(v_.palette, *v_.saveAs.format, [this](const std::string& name) { return saveListing(v_, name); }));
}

Reaction ListingScreen::askGoTo() {
    return Reaction::open(goToDialog(v_.palette, [this](unsigned line) {
        goToLine(line);
        return Reaction::redraw();
    }));
}

void ListingScreen::decode() {
    v_.decode();
    find_.forget();
}

void ListingScreen::programChanged() {
    v_.markChanged();
    decode();
}

// Esc lets go of a selected target first; without one it leaves.
Reaction ListingScreen::escape() {
    if (!v_.selectedSpot()) return leave();
    v_.jumps.selected.reset();
    return Reaction::redraw();
}

Reaction ListingScreen::quit() {
    if (!v_.changed) return Reaction::quit();
    return Reaction::open(leaveChangedDialog(v_.palette, [] { return Reaction::quit(); }));
}

Reaction ListingScreen::leave() {
    if (!v_.changed) return Reaction::close();
    return Reaction::open(leaveChangedDialog(v_.palette, [] { return Reaction::close(); }));
}

}  // namespace ui
