#include "ui/field.h"

#include "console/conio.h"
#include "ui/win.h"

namespace {

constexpr int kRightButton = 2;

// The right pointer button cancels, like Esc; its release is waited out.
bool rightButtonPressed(Mouse& mouse) {
    mouse.GetMousePosition();
    mouse.GetMouseButton();
    if (mouse.Button != kRightButton) return false;
    waitForRelease(mouse);
    return true;
}

}  // namespace

std::string editField(const EntryField& field, Mouse& mouse) {
    conio::textattr(field.attr);
    conio::gotoxy(field.column, field.row);
    conio::cputs(std::string(static_cast<std::size_t>(field.cells), ' ').c_str());
    conio::gotoxy(field.column, field.row);
    mouse.ShowMouse();
    conio::_setcursortype(conio::_NORMALCURSOR);

    std::string text;
    for (;;) {
        const conio::Event event = nextEvent(mouse);
        const int key = event.type == conio::EventType::Key ? event.key : 0;
        if (key == conio::kEsc) {
            text.clear();
            break;
        }
        if (key == conio::kEnter) break;
        if (key == conio::kBackspace && !text.empty()) text.pop_back();
        if (rightButtonPressed(mouse)) {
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
        mouse.HideMouse();
        conio::cprintf("%s \b", text.c_str());
        mouse.ShowMouse();
    }
    conio::_setcursortype(conio::_NOCURSOR);
    return text;
}
