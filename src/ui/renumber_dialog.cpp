/*
 * Builds a small entry dialog for the renumbering steps and gives the typed text, once parsed, to
 * the caller's callback.
 */
#include "ui/renumber_dialog.h"

#include "analysis/renumber.h"
#include "ui/field_dialog.h"

namespace ui {

namespace {

constexpr int kWidth = 50;
constexpr int kHeight = 6;

}  // namespace

// The field's 10 cells fill columns 4 to 13, between the brackets at 3 and 14. Nine characters
// hold two numbers of four digits and the comma, as in 9999,9999.
std::unique_ptr<Screen> renumberDialog(const Palette& palette, Then<std::optional<RenumberSteps>> steps) {
    // Digits and the comma, and the few characters between them, which
    // the parse refuses.
    return std::make_unique<FieldDialog>(
        WinShape{kWidth, kHeight, 0, 25, 3, palette[Role::Dialog], " Renumber "},
        std::vector<WinText>{{3, 3, "Renumber from START,STEP (e.g. 10,10):"},
                             {3, 4, "["},
                             {14, 4, "]"},
                             {3, 6, "Enter renumbers the program; Esc leaves it"}},
        EntryField{.column = 4, .row = 4, .cells = 10, .maxLength = 9, .firstCode = ',', .lastCode = '9',
                   .attr = palette[Role::Field], .full = "START,STEP: at most 9 characters", .whenEmpty = "10,10"},
        palette, [steps = std::move(steps)](const std::string& typed) { return steps(parseRenumberSteps(typed)); });
}

}  // namespace ui
