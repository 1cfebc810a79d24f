#include "ui/field_dialog.h"

#include <algorithm>
#include <utility>

#include "console/conio.h"
#include "ui/screen_rows.h"

namespace ui {

namespace {

using namespace conio;
using F = FieldDialog;

const Command<F> kField[] = {
    {{{kEnter}, 1, "OK    ", "take what is typed"}, [](F& s) { return s.accept(); }},
    {{{kEsc}, 2, "Cancel", "close the window, nothing taken", nullptr, nullptr, true},
     [](F&) { return Reaction::close(); }},
    {{{kBackspace}, 0, nullptr, "delete the character before the cursor"}, [](F& s) { return s.eraseLast(); }},
    {{{kDelete}, 0, nullptr, "delete the character under the cursor"}, [](F& s) { return s.eraseHere(); }},
    {{{kLeft}, 0, nullptr, "cursor one character left"}, [](F& s) { return s.moveCursor(-1); }},
    {{{kRight}, 0, nullptr, "cursor one character right"}, [](F& s) { return s.moveCursor(1); }},
    {{{kHome}, 0, nullptr, "cursor to the start"}, [](F& s) { return s.moveCursor(-kLongestField); }},
    {{{kEnd}, 0, nullptr, "cursor to the end"}, [](F& s) { return s.moveCursor(kLongestField); }},
};

}  // namespace

std::span<const Command<FieldDialog>> fieldCommands() { return kField; }

const KeyBar& fieldKeyBar() {
    static const KeyBar bar(infosOf(fieldCommands()));
    return bar;
}

void FieldDialog::draw() {
    putWindowKeyBar(fieldKeyBar(), palette_, full_ ? field_.full : "");
    drawWin(shape_, texts_);
    conio::textattr(field_.attr);
    putAt(field_.column, field_.row, std::string(static_cast<std::size_t>(field_.cells), ' ').c_str());
    // The last cell stays free for the cursor behind the text: a longer
    // text scrolls, the cursor in view (at the end, the text's end).
    const std::size_t room = static_cast<std::size_t>(field_.cells - 1);
    const std::size_t first = cursor_ > room ? cursor_ - room : 0;
    putAt(field_.column, field_.row, text_.substr(first, room).c_str());
    conio::gotoxy(field_.column + static_cast<int>(cursor_ - first), field_.row);
}

bool FieldDialog::isWayOut(int key) const { return isWayOutIn(fieldCommands(), key); }

Reaction FieldDialog::onKey(int key) {
    const bool wasFull = std::exchange(full_, false);
    Reaction r = commandFor(fieldCommands(), key) ? runCommand(fieldCommands(), *this, key) : type(key);
    // The note that the field is full goes with the next key.
    if (wasFull && r.kind == Reaction::Kind::Stay) return Reaction::redraw();
    return r;
}

// Nothing is cut short without a word: a key the field has no room for is
// refused, and the bottom row says so.
Reaction FieldDialog::type(int key) {
    if (key < field_.firstCode || key > field_.lastCode) return Reaction::stay();
    if (static_cast<int>(text_.size()) >= field_.maxLength) {
        full_ = true;
        return Reaction::redraw();
    }
    text_.insert(text_.begin() + static_cast<std::ptrdiff_t>(cursor_++), static_cast<char>(key));
    return Reaction::redraw();
}

Reaction FieldDialog::eraseLast() {
    if (cursor_ == 0) return Reaction::stay();
    text_.erase(--cursor_, 1);
    return Reaction::redraw();
}

Reaction FieldDialog::eraseHere() {
    if (cursor_ >= text_.size()) return Reaction::stay();
    text_.erase(cursor_, 1);
    return Reaction::redraw();
}

Reaction FieldDialog::moveCursor(int by) {
    const long to = std::clamp(static_cast<long>(cursor_) + by, 0L, static_cast<long>(text_.size()));
    if (static_cast<std::size_t>(to) == cursor_) return Reaction::stay();
    cursor_ = static_cast<std::size_t>(to);
    return Reaction::redraw();
}

Reaction FieldDialog::onPointer(const Pointer& p) {
    if (p.action == conio::PointerAction::Press && p.button == 2) return Reaction::close();
    const int key = clickedKey(p, height_ - 1, fieldKeyBar());
    return key != 0 ? onKey(key) : Reaction::stay();
}

}  // namespace ui
