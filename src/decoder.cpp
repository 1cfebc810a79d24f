#include "decoder.h"

#include <algorithm>
#include <cmath>

#include "linebuilder.h"
#include "listing.h"
#include "palette.h"
#include "program.h"
#include "tokens.h"

const u8* ptr = nullptr;
u16 count = 0;

namespace {

// One past the last program byte of the current pass. Nothing at or beyond
// it is ever read.
const u8* programEnd = nullptr;

constexpr u8 kEnter = 13;
constexpr u8 kNumberMarker = 14;
constexpr u8 kQuote = '"';
constexpr u8 kColon = ':';
constexpr u8 kThen = 203;
constexpr u8 kRem = 234;
constexpr u8 kBin = 196;
constexpr int kNumberBytes = 5;

std::size_t bytesLeft() { return static_cast<std::size_t>(programEnd - ptr); }

// An item whose parameter bytes are cut off by the end of the program shows
// its first byte by code; the bytes that are there follow as items of their own.
bool cutOff(std::size_t needed) { return bytesLeft() < needed; }

void showCode(u8 b) { putString(3, "[%u]", b); }

// A REM stays BASIC when a colon and a TR-DOS command follow it; the two
// bytes are only looked at.
bool remStartsTRDOSCommand() {
    return bytesLeft() >= 2 && ptr[0] == kColon && isTRDOSCommand(ptr[1]);
}

// The five bytes behind a number marker: the integer form when the first is
// 0, else exponent and four mantissa bytes.
void decodeNumber() {
    const u8 power = GC();
    if (power == 0) {
        GC();  // sign byte
        const u16 number = GW();
        GC();
        if (flag[0]) putString(4, "{%u}", static_cast<unsigned>(number));
        return;
    }
    u32 mantisa = 0;
    for (int i = 0; i < 4; ++i) mantisa = (mantisa << 8) | GC();
    // The top mantissa bit carries the sign; the leading 1 it stands for is
    // implicit for positive numbers. Scaling by a power of two is exact.
    const double floatNum = (mantisa & 0x80000000u)
                                ? -std::ldexp(static_cast<double>(mantisa), power - 160)
                                : std::ldexp(static_cast<double>(mantisa) + 2147483648.0, power - 160);
    if (flag[0]) putString(4, "{%.2f}", floatNum);
}

}  // namespace

u8 GC() {
    ++count;
    if (ptr >= programEnd) return 0;
    return *ptr++;
}

u16 GW() {
    const u8 low = GC();
    const u8 high = GC();
    return static_cast<u16>(low | high << 8);
}

void decodeBasicLine() {
    Mode mode = NORMAL;
    int tokenDetected = 0;
    int tokType = 1;
    startLine();

    if (bytesLeft() < 4) {
        ptr = programEnd;
        return;
    }
    const u8 high = GC();
    const u8 low = GC();
    const u16 lineNum = static_cast<u16>(high << 8 | low);
    putString(5, "%5u ", static_cast<unsigned>(lineNum));

    const unsigned n = list.size();
    lineList.add(lineNum, n);
    lineList2.add(n, lineNum);

    u16 lineSize = GW();
    const std::size_t rest = bytesLeft();
    if (lineSize > rest || lineSize < 2) lineSize = static_cast<u16>(rest);

    count = 0;
    u8 cb = 0;
    u8 pb = 0;
    while (count < lineSize && ptr < programEnd) {
        if (mode == INSIDE_REM && !flag[2]) {
            putToken(5, "[skiped]");
            ptr += lineSize - count;
            break;
        }
        pb = cb;
        cb = GC();
        switch (getType(cb)) {
            case 0:
                putString(1, "%c", cb);
                if (cb == kColon && mode == NORMAL) {
                    tokType = 1;
                    tokenDetected = 0;
                }
                if (cb == kQuote) {
                    if (mode == NORMAL) mode = INSIDE_QUOTAS;
                    else if (mode == INSIDE_QUOTAS) mode = NORMAL;
                }
                break;

            case 1:
                if (cb == kEnter && count == lineSize && !flag[1]) break;
                showCode(cb);
                break;

            case 2: {
                const Token& token = tokenTable[cb - 165];
                if (mode == INSIDE_REM) {
                    showCode(cb);
                    break;
                }
                if (mode == NORMAL) {
                    tokenDetected = 1;
                    if (token.type != 2 && token.type != tokType) mode = INSIDE_REM;
                    tokType = cb == kThen ? 1 : 0;
                    if (cb == kRem && !remStartsTRDOSCommand()) mode = INSIDE_REM;
                }
                putToken(2, token.name);
                break;
            }

            case 3:
                if (flag[1]) putToken(6, cb == 6 ? "[,]" : "[BS]");
                break;

            case 4: {
                if (cutOff(1)) {
                    showCode(cb);
                    break;
                }
                const u8 parameter = GC();
                if (flag[1]) putString(6, "[%s %u]", CtrlCharTable2[cb - 16], static_cast<unsigned>(parameter));
                break;
            }

            case 5: {
                if (cutOff(2)) {
                    showCode(cb);
                    break;
                }
                const u8 first = GC();
                const u8 second = GC();
                if (flag[1])
                    putString(6, "[%s  %u, %u]", CtrlCharTable1[cb - 22], static_cast<unsigned>(first),
                              static_cast<unsigned>(second));
                break;
            }

            case 6:
                if (mode == NORMAL && tokenDetected && (pb < 165 || pb == kBin) && !cutOff(kNumberBytes))
                    decodeNumber();
                else
                    showCode(cb);
                break;
        }
    }
    list.add(lineBuf.data());
}

void decodeBasic() {
    list.removeAll();
    lineList.removeAll();
    lineList2.removeAll();

    const std::size_t size = std::min(static_cast<std::size_t>(std::max(basicSize, 0)), fileBuf.size());
    ptr = fileBuf.data();
    programEnd = ptr + size;
    if (size > 0) {
        do decodeBasicLine();
        while (ptr < programEnd);
    }
    cur = 0;
}
