#include "export/print.h"

#include <array>

#include "base/attr.h"
#include "base/cp437.h"
#include "export/export.h"

namespace {

// ANSI colour number of each DOS colour 0-7.
constexpr int kAnsiOfDos[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int ansiColour(int dos, int normalBase, int brightBase) {
    return (dos & 8 ? brightBase : normalBase) + kAnsiOfDos[dos & 7];
}

// Marker bytes 1..8 select palette entries 0..7.
constexpr u8 kLastMarker = markerOf(Role::BarLabel);

std::string makeSgr(u8 attr) {
    return "\x1b[" + std::to_string(ansiColour(attr & 0x0F, 30, 90)) + ";" +
           std::to_string(ansiColour(attr >> 4, 40, 100)) + "m";
}

// The sequence of every attribute, made once: a coloured listing changes
// colour at nearly every piece.
const std::string& sgrOf(u8 attr) {
    static const std::array<std::string, 256> table = [] {
        std::array<std::string, 256> t;
        for (std::size_t a = 0; a < t.size(); ++a) t[a] = makeSgr(static_cast<u8>(a));
        return t;
    }();
    return table[attr];
}

}  // namespace

std::string sgrFor(u8 attr) { return sgrOf(attr); }

char32_t displayCodePoint(u8 b) {
    if (isGlyphCode(b)) return glyphCodePoint(b);
    if (b < 0x80 && b != 0x7F) return b;
    return cp437::toUnicode(b);
}

void appendPrinted(const SList& list, const Palette* colours, std::string& out) {
    for (unsigned i = 0; i < list.size(); ++i) {
        int shown = -1;   // attribute the terminal has, -1 before the first
        int wanted = -1;  // attribute of the last marker
        walkPrintedLine(
            list[i],
            [&](u8 marker) {
                if (colours == nullptr) return;
                if (marker <= kLastMarker) wanted = colours->colors[marker - 1];
                else if (marker == kInverseMarker) wanted = swapNibbles((*colours)[Role::Text]);
            },
            [&](u8 b) {
                const char32_t c = displayCodePoint(b);
                if (wanted != shown) {
                    out += sgrOf(static_cast<u8>(wanted));
                    shown = wanted;
                }
                if (c < 0x80)
                    out += static_cast<char>(c);
                else
                    cp437::appendUtf8(out, c);
            });
        if (shown != -1) out += kSgrReset;
        out += '\n';
    }
}
