#include "linebuilder.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "geometry.h"
#include "listing.h"

std::vector<u8> lineBuf;
int pos = 0;
int screenPos = 0;
u8 currentColor = 0;

namespace {

constexpr int kIndent = 6;  // width of the line-number field "%5u "

// Makes lineBuf hold at least `bytes` bytes. A display line covers at most
// winCols - 1 columns and every piece brings at most one marker, so
// 2 * winCols + 2 bytes always hold one; a longer piece than a line can take
// (only possible on a console narrower than any supported one) still fits.
void reserveLine(std::size_t bytes) {
    const std::size_t wanted = std::max<std::size_t>(bytes, 2 * static_cast<std::size_t>(winCols) + 2);
    if (lineBuf.size() < wanted) lineBuf.resize(wanted);
}

}  // namespace

void startLine() {
    pos = 0;
    screenPos = 0;
    currentColor = 0;
    reserveLine(1);
    lineBuf[0] = 0;
}

void putToken(u8 color, const u8* buf) {
    const int size = static_cast<int>(std::strlen(reinterpret_cast<const char*>(buf)));
    // Room for a continuation start, a marker, the piece and the NUL.
    reserveLine(static_cast<std::size_t>(std::max(pos, 1 + kIndent)) + 1 + size + 1);

    if (screenPos + size >= winCols) {
        lineBuf[pos] = 0;
        list.add(lineBuf.data());
        lineBuf[0] = color;
        std::memset(&lineBuf[1], ' ', kIndent);
        pos = 1 + kIndent;
        screenPos = kIndent;
        currentColor = color;
    }
    if (color != currentColor) {
        lineBuf[pos++] = color;
        currentColor = color;
    }
    std::memcpy(&lineBuf[pos], buf, size);
    pos += size;
    lineBuf[pos] = 0;
    screenPos += size;
}

void putToken(u8 color, const char* buf) { putToken(color, reinterpret_cast<const u8*>(buf)); }

void putString(u8 color, const char* fmtString, ...) {
    // Every piece of a listing fits this area except a number of very large
    // magnitude ("{%.2f}" of 1.7e38 is 45 characters); longer texts are
    // formatted again into an area of their own size.
    char area[64];
    va_list args;
    va_start(args, fmtString);
    va_list again;
    va_copy(again, args);
    const int length = std::vsnprintf(area, sizeof area, fmtString, args);
    va_end(args);
    if (length < 0) {
        va_end(again);
        return;
    }
    if (static_cast<std::size_t>(length) < sizeof area) {
        va_end(again);
        putToken(color, area);
        return;
    }
    std::vector<char> big(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(big.data(), big.size(), fmtString, again);
    va_end(again);
    putToken(color, big.data());
}
