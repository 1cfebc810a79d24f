// ZX81 programs as files. A .p file (also named .81) holds what the ZX81's
// SAVE writes behind the name: its memory from the system variable VERSN
// (16393) up to E_LINE: the system variables, the program from 16509 up to
// D_FILE, the display file up to VARS, and the variables up to E_LINE. A
// .p81 file has the name in front, as the tape has it: ZX81 characters,
// the last one in inverse video.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "formats/catalogue.h"
#include "types.h"

// The system variables a file holds before the program: 16393..16508.
inline constexpr std::size_t kZx81SystemBytes = 116;

// Offsets of the system variables in the saved bytes (address - 16393).
namespace zx81_sys {
inline constexpr std::size_t kDFile = 3;    // D_FILE 16396: the display file, behind the program
inline constexpr std::size_t kVars = 7;     // VARS 16400: the variables
inline constexpr std::size_t kELine = 11;   // E_LINE 16404: the edit line, behind the variables
inline constexpr std::size_t kNxtLin = 32;  // NXTLIN 16425: the line to run next, when loaded
}  // namespace zx81_sys

// True for the extensions of ZX81 files: "p", "81", "p81" (lower case).
bool isZx81Extension(std::string_view extension);

// The catalogue of one program that a ZX81 file holds, or why none can be
// read from it (`refusal`, a phrase that follows the file's name: "is too
// short for a ZX81 program: 40 bytes"). `fileName` names the program when
// the file has no name of its own. A file cut short, or whose system
// variables point past its end or at the wrong place, opens with what is
// there and says what is missing.
struct Zx81File {
    std::optional<Catalogue> catalogue;
    std::string refusal;
};
Zx81File readZx81File(std::span<const u8> bytes, std::string_view fileName);
