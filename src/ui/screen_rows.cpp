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

void putWindowKeyBar(const KeyBar& bar, const Palette& palette, const std::string& note) {
    conio::text_info screen;
    conio::gettextinfo(&screen);
    conio::window(1, 1, screen.screenwidth, screen.screenheight);
    if (note.empty()) putKeyBar(screen.screenheight, bar, palette);
    else putRow(screen.screenheight, note, palette[Role::BarKey], screen.screenwidth);
}

int clickedKey(const Pointer& p, int barRow, const KeyBar& bar) {
    if (p.action != conio::PointerAction::Release || p.button != 1 || p.fromY != barRow || p.y != barRow) return 0;
    return bar.keyAt(p.x);
}

}  // namespace ui
