#include "analysis/rom_routines.h"

#include <algorithm>
#include <iterator>

namespace {

struct Routine {
    u16 address;
    std::string_view name;
};

// In address order. The 48K ROM's names are the ones its classic
// commented disassembly gives them; the restarts first.
constexpr Routine kRoutines[] = {
    {0x0000, "START"},
    {0x0008, "ERROR-1"},
    {0x0010, "PRINT-A-1"},
    {0x0018, "GET-CHAR"},
    {0x0020, "NEXT-CHAR"},
    {0x0028, "FP-CALC"},
    {0x0030, "BC-SPACES"},
    {0x0038, "MASK-INT"},
    {0x0066, "RESET"},
    {0x028E, "KEY-SCAN"},
    {0x02BF, "KEYBOARD"},
    {0x031E, "K-TEST"},
    {0x0333, "K-DECODE"},
    {0x03B5, "BEEPER"},
    {0x03F8, "BEEP"},
    {0x04C2, "SA-BYTES"},
    {0x053F, "SA/LD-RET"},
    {0x0556, "LD-BYTES"},
    {0x05E3, "LD-EDGE-2"},
    {0x0605, "SAVE-ETC"},
    {0x0802, "LD-BLOCK"},
    {0x0808, "LD-CONTRL"},
    {0x0970, "SA-CONTRL"},
    {0x09F4, "PRINT-OUT"},
    {0x0ADC, "PO-STORE"},
    {0x0B03, "PO-FETCH"},
    {0x0B24, "PO-ANY"},
    {0x0BDB, "PO-ATTR"},
    {0x0C0A, "PO-MSG"},
    {0x0D6B, "CLS"},
    {0x0DAF, "CL-ALL"},
    {0x0DD9, "CL-SET"},
    {0x0DFE, "CL-SC-ALL"},
    {0x0E44, "CL-LINE"},
    {0x0E9B, "CL-ADDR"},
    {0x0EAC, "COPY"},
    {0x0ECD, "COPY-BUFF"},
    {0x0EDF, "CLEAR-PRB"},
    {0x0F2C, "EDITOR"},
    {0x10A8, "KEY-INPUT"},
    {0x15D4, "WAIT-KEY"},
    {0x15E6, "INPUT-AD"},
    {0x15EF, "OUT-CODE"},
    {0x1601, "CHAN-OPEN"},
    {0x1655, "MAKE-ROOM"},
    {0x16B0, "SET-MIN"},
    {0x1A1B, "OUT-NUM-1"},
    {0x1B76, "STMT-RET"},
    {0x1BEE, "CHECK-END"},
    {0x1E94, "FIND-INT1"},
    {0x1E99, "FIND-INT2"},
    {0x1F3A, "PAUSE"},
    {0x1F54, "BREAK-KEY"},
    {0x203C, "PR-STRING"},
    {0x2294, "BORDER"},
    {0x22AA, "PIXEL-ADD"},
    {0x22DC, "PLOT"},
    {0x22E5, "PLOT-SUB"},
    {0x24BA, "DRAW-LINE"},
    {0x2BF1, "STK-FETCH"},
    {0x2D28, "STACK-A"},
    {0x2D2B, "STACK-BC"},
    {0x2DA2, "FP-TO-BC"},
    {0x2DD5, "FP-TO-A"},
    {0x2DE3, "PRINT-FP"},
    // TR-DOS pages itself in while the processor runs in 3D00h-3DFFh.
    {0x3D00, "TR-DOS entry"},
    {0x3D03, "TR-DOS BASIC command"},
    {0x3D13, "TR-DOS command entry"},
    {0x3D2F, "TR-DOS ROM return"},
};

}  // namespace

std::optional<std::string_view> routineName(u16 address) {
    const auto found = std::lower_bound(std::begin(kRoutines), std::end(kRoutines), address,
                                        [](const Routine& r, u16 a) { return r.address < a; });
    if (found == std::end(kRoutines) || found->address != address) return std::nullopt;
    return found->name;
}
