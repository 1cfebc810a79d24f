#include "ui/too_small.h"

#include <string>

#include "console/conio.h"
#include "ui/run_loop.h"

namespace ui {

void TooSmallNotice::draw() {
    std::string text = "Terminal too small: " + std::to_string(kMinCols) + "x" + std::to_string(kMinRows) +
                       " needed, " + std::to_string(width_) + "x" + std::to_string(height_) + " given";
    if (static_cast<int>(text.size()) > width_) text.resize(static_cast<std::size_t>(width_));
    conio::window(1, 1, width_, height_);
    conio::textattr(0x07);
    conio::clrscr();
    conio::gotoxy((width_ - static_cast<int>(text.size())) / 2 + 1, (height_ + 1) / 2);
    conio::cputs(text.c_str());
}

}  // namespace ui
