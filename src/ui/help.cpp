#include "ui/help.h"

#include <cstring>
#include <string>
#include <utility>

#include "console/conio.h"
#include "ui/credits.h"
#include "ui/dialog.h"
#include "ui/win.h"
#include "version.h"

namespace {

constexpr int kWidth = 61;
constexpr int kHeight = 20;
constexpr int kSeparatorRow = 6;
constexpr int kKeyColumn = 5;

constexpr const char* kKeyReference[] = {
    "F1 - already pressed",
    "F2 - save text to file",
    "F3 - show/hide control codes",
    "F4 - show/hide real numbers",
    "F5 - go to line number",
    "F8 - show/hide comments (except TR DOS commands)",
    "F10 or ESC - quit",
    "Arrow keys - scroll text",
    "PgUp/PgDown - page up / page down",
    "Home/End - go to top/end of file",
    "Left mouse button - scroll text or as Fn key (in keybar)",
    "Right mouse button - as ESC key",
    "Also: / ? n N find, a [ ] audit, v variables, u characters",
};

// Centred between the frame sides (columns 1 and kWidth + 1).
void centred(int row, const char* text) {
    putAt((kWidth + 1 - static_cast<int>(std::strlen(text))) / 2, row, text);
}

}  // namespace

void help(Viewer& v) {
    DialogFrame frame(v, {kWidth, kHeight, kSeparatorRow, 30, 9, v.colors[9], " About "}, [] {
        centred(2, (std::string("Kelmot, version ") + kVersion).c_str());
        centred(3, kCreditLine1);
        centred(4, kCreditLine2);
        centred(5, "This product is a freeware");
        centred(7, "Keyboard reference");
        int row = 8;
        for (const char* line : kKeyReference) putAt(kKeyColumn, row++, line);
    });
    frame.open();
    frame.waitKeyOrPress();
    frame.close();
}
