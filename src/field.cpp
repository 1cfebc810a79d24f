#include "field.h"

#include "console/conio.h"
#include "getkey.h"
#include "mouse.h"

namespace {

constexpr int kRightButton = 2;

// The right pointer button cancels, like Esc; its release is waited out.
bool rightButtonPressed() {
    GetMousePosition();
    GetMouseButton();
    if (Button != kRightButton) return false;
    while (GetMouseButton() != 0) {
    }
    return true;
}

}  // namespace

std::string editField(const EntryField& field) {
    conio::textattr(field.attr);
    conio::gotoxy(field.column, field.row);
    conio::cputs(std::string(static_cast<std::size_t>(field.cells), ' ').c_str());
    conio::gotoxy(field.column, field.row);
    ShowMouse();
    conio::_setcursortype(conio::_NORMALCURSOR);

    std::string text;
    for (;;) {
        const int key = getKey();
        if (key == conio::kEsc) {
            text.clear();
            break;
        }
        if (key == conio::kEnter) break;
        if (key == conio::kBackspace && !text.empty()) text.pop_back();
        if (rightButtonPressed()) {
            text.clear();
            break;
        }
        if (key == 0 || (key > 255 && !field.redrawOnExtended)) continue;
        if (key >= field.firstCode && key <= field.lastCode &&
            static_cast<int>(text.size()) < field.maxLength)
            text.push_back(static_cast<char>(key));

        // The blank wipes the cell of a character just dropped; the
        // backspace leaves the cursor just after the text.
        conio::gotoxy(field.column, field.row);
        HideMouse();
        conio::cprintf("%s \b", text.c_str());
        ShowMouse();
    }
    conio::_setcursortype(conio::_NOCURSOR);
    return text;
}
