#include "ui/gotoline.h"

#include "ui/field_dialog.h"

namespace ui {

namespace {

constexpr int kWidth = 21;
constexpr int kHeight = 5;

}  // namespace

std::unique_ptr<Screen> goToDialog(const Palette& palette, Then<unsigned> line) {
    return std::make_unique<FieldDialog>(
        WinShape{kWidth, kHeight, 0, 10, 2, palette[Role::Dialog], " Goto "},
        std::vector<WinText>{{6, 3, "Line number:"}, {8, 4, "["}, {15, 4, "]"}},
        EntryField{.column = 9, .row = 4, .cells = 6, .maxLength = 5, .firstCode = '0', .lastCode = '9',
                   .attr = palette[Role::Field], .full = "A line number has at most five digits"},
        palette, [line = std::move(line)](const std::string& digits) { return line(lineNumberOf(digits)); });
}

unsigned lineNumberOf(const std::string& digits) {
    unsigned value = 0;
    for (char digit : digits) value = value * 10 + static_cast<unsigned>(digit - '0');
    return value;
}

}  // namespace ui
