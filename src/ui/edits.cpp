// Editing's rows, renumbering and the messages of the last change.
#include "ui/edits.h"

#include "ui/listing_screen.h"
#include "ui/messages_window.h"
#include "ui/renumber_dialog.h"

namespace ui {

namespace {

using L = ListingScreen;

const Command<L> kEdits[] = {
    {{{'e'}, 0, nullptr, "edit the selected or top line (Enter enters it, as typed on the Spectrum)", nullptr,
      "edit a line"},
     [](L& s) { return s.edits().editLine(s); }},
    {{{'R'}, 0, nullptr, "renumber the program (asks START,STEP; Enter confirms)", nullptr, "renumber the program"},
     [](L& s) { return s.edits().askRenumber(s); }},
    {{{'M'}, 0, nullptr, "the messages of the last renumbering or edit: references left alone, calls that miss their code",
      nullptr, "last change's messages"},
     [](L& s) { return s.edits().openMessages(s); }},
    {{{'W'}, 0, nullptr, "write the program back into its TR-DOS or +3 disk image (asks first; the old image kept as FILE~, FILE.~1~, ...)",
      nullptr, "write back into the disk"},
     [](L& s) { return s.edits().askWriteBack(s); }},
};

}  // namespace

// Exposes the table above, whose commands reach the editing state through the listing's edits().
std::span<const Command<ListingScreen>> editCommands() { return kEdits; }

// messages_ belongs to the last change that succeeded: renumberBy and lineEntered each replace it,
// and a refused change leaves it as it was.
Reaction Edits::openMessages(ListingScreen& s) {
    return Reaction::open(std::make_unique<MessagesWindow>(messages_, s.viewer().palette));
}

Reaction Edits::askRenumber(ListingScreen& s) {
    // Refused before any steps are asked for.
    if (const std::string_view refusal = renumberRefusal(s.viewer().program); !refusal.empty()) {
        s.viewer().notice = "Not renumbered: " + std::string(refusal);
        return Reaction::stay();
    }
    // The callback keeps this and a reference to the listing, so both must outlive the dialog.
    // Empty steps mean the entry could not be used, and renumberBy answers that with a notice.
    return Reaction::open(renumberDialog(s.viewer().palette, [this, &s](std::optional<RenumberSteps> steps) {
        renumberBy(s, steps);
        return Reaction::redraw();
    }));
}

void Edits::renumberBy(ListingScreen& s, std::optional<RenumberSteps> steps) {
    Viewer& v = s.viewer();
    if (!steps) {
        v.notice = "Renumber takes START or START,STEP (START 0-9999, STEP 1-9999)";
        return;
    }
    std::vector<std::string> warnings;
    // Works on the viewer's program directly. An error ends here, before the listing is rebuilt or
    // the messages are replaced.
    if (const std::string error = renumber(v.program, *steps, warnings); !error.empty()) {
        v.notice = "Not renumbered: " + error;
        return;
    }
    // Read before programChanged and put back after it, so the listing stays where it was. The
    // place holds a line's index, not its number, so new numbers do not disturb it.
    const Viewer::TopPlace top = v.topPlace();
    s.programChanged();
    v.putOnTop(top);
    // Replaced even when there are no warnings, so that M does not list those of an earlier
    // change.
    messages_ = warnings;
    v.notice = warnings.empty() ? "Renumbered"
                                : "Renumbered; " + std::to_string(warnings.size()) +
                                      (warnings.size() == 1 ? " thing" : " things") + " to check: M lists them";
}

}  // namespace ui
