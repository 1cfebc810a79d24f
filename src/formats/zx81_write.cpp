#include "formats/zx81_write.h"

#include <algorithm>
#include <optional>

#include "base/grouped.h"
#include "basic/zx81_chars.h"
#include "formats/little_endian.h"
#include "formats/zx81_file.h"

namespace {

// Offsets of the other system variables the writer sets (address - 16393).
constexpr std::size_t kDfCc = 5;     // DF_CC: the print position in the display file
constexpr std::size_t kDest = 9;     // DEST: the variable being assigned
constexpr std::size_t kChAdd = 13;   // CH_ADD: the character being interpreted
constexpr std::size_t kXPtr = 15;    // X_PTR: where a syntax error was found
constexpr std::size_t kStkBot = 17;  // STKBOT, STKEND: the calculator stack, behind the edit line
constexpr std::size_t kStkEnd = 19;
// A collapsed display file: 24 empty lines, each its NEWLINE, behind one.
constexpr std::size_t kCollapsedDisplay = 25;
// Pointers this far behind E_LINE are into the edit line and the stack
// that follow it; further ones (X_PTR's 49152, say) are left alone.
constexpr unsigned kBehindEditLine = 64;

// The system variables of a ZX81 just switched on, but for the pointers,
// which are set for the program.
std::vector<u8> freshSystemVariables() {
    std::vector<u8> sys(kZx81SystemBytes, 0);
    writeLittleEndian(&sys[22], 16477, 2);  // MEM: the calculator's memory area
    sys[25] = 2;                            // DF_SZ: the lower screen's lines
    writeLittleEndian(&sys[28], 0xFFFF, 2); // LAST_K: no key
    sys[30] = 0xFF;                         // debounce
    sys[31] = 55;                           // MARGIN: a 50 Hz television
    writeLittleEndian(&sys[43], 0xFFFF, 2); // FRAMES
    sys[47] = 0x3C;                         // PR_CC: the printer buffer's start
    sys[48] = 33;                           // S_POSN: column 33, line 24
    sys[49] = 24;
    sys[50] = 0x40;                         // CDFLAG: SLOW mode
    sys[51 + 32] = zx81::kNewline;          // the printer buffer's end
    return sys;
}

struct Bounds {
    unsigned dFile, vars, eLine;
};

// Where a pointer into the display file, the variables or the edit line
// moves when those move from `from` to `to`; one into the program or
// elsewhere stays.
unsigned moved(unsigned pointer, const Bounds& from, const Bounds& to) {
    if (pointer >= from.eLine && pointer <= from.eLine + kBehindEditLine) return pointer - from.eLine + to.eLine;
    if (pointer >= from.vars && pointer < from.eLine) return std::min(pointer - from.vars + to.vars, to.eLine - 1);
    if (pointer >= from.dFile && pointer < from.vars) return std::min(pointer - from.dFile + to.dFile, to.vars - 1);
    return pointer;
}

// The address of line `number` in `basic` at 16509; none when it is not there.
std::optional<unsigned> lineAddress(const std::vector<u8>& basic, u16 number) {
    for (std::size_t at = 0; at + 4 <= basic.size(); at += 4 + readU16(&basic[at + 2]))
        if ((basic[at] << 8 | basic[at + 1]) == number) return zx81::kProg + static_cast<unsigned>(at);
    return std::nullopt;
}

// The display file a written program gets: its own, else a collapsed one.
std::vector<u8> displayOf(const Program& program, bool own) {
    std::vector<u8> display = own ? program.zx81->display : std::vector<u8>();
    if (display.empty() || display.front() != zx81::kNewline) display.assign(kCollapsedDisplay, zx81::kNewline);
    return display;
}

bool hasOwnSystemVariables(const Program& program) {
    return program.zx81 && program.zx81->systemVariables.size() == kZx81SystemBytes;
}

}  // namespace

std::string zx81FileRefusal(const Program& program) {
    const std::size_t end = zx81::kProg + program.basic.size() + displayOf(program, hasOwnSystemVariables(program)).size() +
                            std::max<std::size_t>(1, program.variables.size());
    if (end <= 0xFFFF) return {};
    return "the program, its display and variables would end at " + groupedNumber(end) +
           ", past the ZX81's last address, 65,535";
}

std::vector<u8> zx81FileOf(const Program& program) {
    const bool own = hasOwnSystemVariables(program);
    std::vector<u8> sys = own ? program.zx81->systemVariables : freshSystemVariables();
    const std::vector<u8> display = displayOf(program, own);
    std::vector<u8> variables = program.variables;
    if (variables.empty()) variables.push_back(0x80);

    const unsigned dFile = zx81::kProg + static_cast<unsigned>(program.basic.size());
    const Bounds to{dFile, dFile + static_cast<unsigned>(display.size()),
                    dFile + static_cast<unsigned>(display.size() + variables.size())};
    const Bounds from{readU16(&sys[zx81_sys::kDFile]), readU16(&sys[zx81_sys::kVars]), readU16(&sys[zx81_sys::kELine])};
    const bool ordered = own && zx81::kProg <= from.dFile && from.dFile <= from.vars && from.vars < from.eLine;
    if (ordered) {
        for (const std::size_t at : {kDfCc, kDest, kChAdd, kXPtr, kStkBot, kStkEnd})
            writeLittleEndian(&sys[at], static_cast<u16>(moved(readU16(&sys[at]), from, to)), 2);
    } else {
        writeLittleEndian(&sys[kDfCc], static_cast<u16>(to.dFile + 1), 2);
        writeLittleEndian(&sys[kChAdd], static_cast<u16>(to.eLine + 1), 2);
        writeLittleEndian(&sys[kStkBot], static_cast<u16>(to.eLine + 2), 2);
        writeLittleEndian(&sys[kStkEnd], static_cast<u16>(to.eLine + 2), 2);
    }
    writeLittleEndian(&sys[zx81_sys::kDFile], static_cast<u16>(to.dFile), 2);
    writeLittleEndian(&sys[zx81_sys::kVars], static_cast<u16>(to.vars), 2);
    writeLittleEndian(&sys[zx81_sys::kELine], static_cast<u16>(to.eLine), 2);
    // Without an autostart line, loading stops: NXTLIN at the display
    // file, or wherever outside the program it pointed before.
    const std::optional<u16> start = autostartOf(program);
    unsigned next = to.dFile;
    if (const std::optional<unsigned> line = start ? lineAddress(program.basic, *start) : std::nullopt) next = *line;
    else if (const unsigned old = readU16(&sys[zx81_sys::kNxtLin]); ordered && (old < zx81::kProg || old >= from.dFile))
        next = moved(old, from, to);
    writeLittleEndian(&sys[zx81_sys::kNxtLin], static_cast<u16>(next), 2);

    std::vector<u8> file = std::move(sys);
    file.insert(file.end(), program.basic.begin(), program.basic.end());
    file.insert(file.end(), display.begin(), display.end());
    file.insert(file.end(), variables.begin(), variables.end());
    if (own) file.insert(file.end(), program.zx81->beyond.begin(), program.zx81->beyond.end());
    return file;
}
