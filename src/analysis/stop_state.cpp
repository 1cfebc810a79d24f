#include "analysis/stop_state.h"

#include <iterator>

namespace {

constexpr u8 kNoReport = 255;
// PPC while the machine runs the line being edited (a typed command).
constexpr u16 kEditingLine = 65534;

constexpr const char* kReports[] = {
    "OK",                  "NEXT without FOR",     "Variable not found",    "Subscript wrong",
    "Out of memory",       "Out of screen",        "Number too big",        "RETURN without GOSUB",
    "End of file",         "STOP statement",       "Invalid argument",      "Integer out of range",
    "Nonsense in BASIC",   "BREAK - CONT repeats", "Out of DATA",           "Invalid file name",
    "No room for line",    "STOP in INPUT",        "FOR without NEXT",      "Invalid I/O device",
    "Invalid colour",      "BREAK into program",   "RAMTOP no good",        "Statement lost",
    "Invalid stream",      "FN without DEF",       "Parameter error",       "Tape loading error",
};

}  // namespace

std::string reportText(u8 errNr) {
    const unsigned code = (errNr + 1u) & 0xFF;
    if (code >= std::size(kReports)) return "report " + std::to_string(code);
    const char name = code < 10 ? static_cast<char>('0' + code) : static_cast<char>('A' + code - 10);
    return std::string(1, name) + ' ' + kReports[code];
}

std::string stopPlace(const Program::StopState& stop) {
    const std::string line = stop.line >= kEditingLine ? "command" : std::to_string(stop.line);
    return line + ":" + std::to_string(stop.statement);
}

std::string stopTitle(const Program::StopState& stop) {
    const std::string at = "AT " + stopPlace(stop);
    return stop.errNr == kNoReport ? at : at + "  " + reportText(stop.errNr);
}

std::string stopHeading(const Program::StopState& stop) {
    const std::string at = "Stopped at " + stopPlace(stop);
    return stop.errNr == kNoReport ? at + ", no report" : at + ": " + reportText(stop.errNr);
}
