#include "ui/field_dialog.h"

#include "console/conio.h"

namespace ui {

void FieldDialog::draw() {
    drawWin(shape_, texts_);
    conio::textattr(field_.attr);
    putAt(field_.column, field_.row, std::string(static_cast<std::size_t>(field_.cells), ' ').c_str());
    putAt(field_.column, field_.row, text_.c_str());
}

Reaction FieldDialog::onKey(int key) {
    switch (key) {
        case conio::kEsc: return Reaction::close();
        case conio::kEnter: return Reaction::close(text_);
        case conio::kBackspace:
            if (text_.empty()) return Reaction::stay();
            text_.pop_back();
            return Reaction::redraw();
        default: break;
    }
    if (key < field_.firstCode || key > field_.lastCode || static_cast<int>(text_.size()) >= field_.maxLength)
        return Reaction::stay();
    text_.push_back(static_cast<char>(key));
    return Reaction::redraw();
}

// The right button cancels, as Esc does.
Reaction FieldDialog::onPointer(const Pointer& p) {
    if (p.action == conio::PointerAction::Press && p.button == 2) return Reaction::close();
    return Reaction::stay();
}

}  // namespace ui
