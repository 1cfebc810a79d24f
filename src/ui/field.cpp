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

namespace {

// The field's cells in its attribute, then `text`; the cursor just behind
// the text. The blank wipes the cell of a character just dropped.
void drawText(const EntryField& field, Mouse& mouse, const std::string& text) {
    conio::textattr(field.attr);
    conio::gotoxy(field.column, field.row);
    mouse.HideMouse();
    conio::cprintf("%s \b", text.c_str());
    mouse.ShowMouse();
}

// The empty field, drawn when editing starts and after the window was
// drawn again on a resized screen.
void drawEmpty(const EntryField& field) {
    conio::textattr(field.attr);
    conio::gotoxy(field.column, field.row);
    conio::cputs(std::string(static_cast<std::size_t>(field.cells), ' ').c_str());
    conio::gotoxy(field.column, field.row);
}

}  // namespace

std::string editField(const EntryField& field, DialogFrame& frame, Mouse& mouse) {
    drawEmpty(field);
    mouse.ShowMouse();
    conio::_setcursortype(conio::_NORMALCURSOR);

    std::string text;
    for (;;) {
        const conio::Event event = nextEvent(mouse);
        if (frame.resized(event)) {
            conio::_setcursortype(frame.shown() ? conio::_NORMALCURSOR : conio::_NOCURSOR);
            if (!frame.shown()) continue;
            drawEmpty(field);
            drawText(field, mouse, text);
            continue;
        }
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
        if (key == 0 || (key > 255 && !field.redrawOnExtended) || !frame.shown()) continue;
        if (key >= field.firstCode && key <= field.lastCode &&
            static_cast<int>(text.size()) < field.maxLength)
            text.push_back(static_cast<char>(key));
        drawText(field, mouse, text);
    }
    conio::_setcursortype(conio::_NOCURSOR);
    return text;
}
