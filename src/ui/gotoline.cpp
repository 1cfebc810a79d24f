#include "ui/gotoline.h"

#include <string>
#include <utility>

#include "console/conio.h"
#include "ui/field.h"
#include "ui/dialog.h"
#include "ui/win.h"

namespace {

constexpr int kWidth = 21;
constexpr int kHeight = 5;

}  // namespace

int input(Viewer& v) {
    DialogFrame frame(v, {kWidth, kHeight, 0, 10, 2, v.colors[10], " Goto "}, [] {
        putAt(6, 3, "Line number:");
        putAt(8, 4, "[");
        putAt(15, 4, "]");
    });
    frame.open();

    // Five digits at most, so the value always fits.
    const std::string inputBuf = editField({.column = 9, .row = 4, .cells = 6, .maxLength = 5,
                                            .firstCode = '0', .lastCode = '9',
                                            .redrawOnExtended = false, .attr = v.colors[11]},
                                           frame, v.mouse);
    frame.close();

    if (inputBuf.empty()) return -1;
    int value = 0;
    for (char digit : inputBuf) value = value * 10 + (digit - '0');
    return value;
}
