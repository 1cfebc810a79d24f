#include "ui/screen_rows.h"

#include <algorithm>

#include "console/conio.h"
#include "ui/view.h"

namespace ui {

void putRow(int row, const std::string& text, u8 attr, int width) {
    conio::gotoxy(1, row);
    conio::textattr(attr);
    conio::clreol();
    conio::cputs(text.substr(0, static_cast<std::size_t>(std::max(0, width - 1))).c_str());
}

void putKeyBar(int row, const KeyBar& bar, const Palette& palette) {
    conio::gotoxy(1, row);
    conio::textattr(palette[Role::BarKey]);
    conio::clreol();
    showString(reinterpret_cast<const u8*>(bar.line().c_str()), palette);
}

}  // namespace ui
