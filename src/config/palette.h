// Palette and initial display switches, read from the configuration block
// at the end of the viewer's own executable.
#pragma once

#include <cstddef>

#include "basic/flags.h"
#include "types.h"

// What each console attribute of the palette colours, in the order of the
// configuration block.
enum class Role : u8 {
    Text,         // ordinary listing characters
    Keyword,      // keyword names
    Code,         // bytes shown by their code, "[n]"; letters of user-defined graphics
    Number,       // the values stored behind numbers
    LineNumber,   // line numbers and "[skiped]"
    ControlName,  // control codes by name
    BarKey,       // key-bar key numbers
    BarLabel,     // key-bar labels
    Title,        // title row
    HelpWindow,   // help window
    Dialog,       // go-to, save and find windows
    Field,        // their entry fields
};
inline constexpr std::size_t kRoleCount = static_cast<std::size_t>(Role::Field) + 1;

// The marker byte that gives the text after it in a display line the colour
// of `role`: 1..8, for the first eight roles (those up to BarLabel) only.
constexpr u8 markerOf(Role role) { return static_cast<u8>(static_cast<u8>(role) + 1); }

// The marker of the digits of a lying number: the colour of Role::Text with
// background and foreground exchanged.
inline constexpr u8 kHighlightMarker = 9;

// The marker of a ZX81 character in inverse video: drawn as the colour of
// Role::Text with background and foreground exchanged, and marked in the
// printed text (see print.h).
inline constexpr u8 kInverseMarker = 10;

// Console attributes, one per role.
struct Palette {
    u8 colors[kRoleCount] = {};

    u8 operator[](Role role) const { return colors[static_cast<std::size_t>(role)]; }
};

struct ConfigBlock {
    DisplayFlags flags;
    Palette palette;
};

// The three switch bytes, then one attribute per role.
inline constexpr std::size_t kConfigBlockSize = 3 + kRoleCount;

// Reads the last 15 bytes of the file at `path` into `block`. Returns false
// (and leaves `block` untouched) when the file cannot be opened or is
// shorter than the block.
bool readConfigBlock(const char* path, ConfigBlock& block);
