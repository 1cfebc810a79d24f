// The 9-byte file header the Interface 1 (microdrives) and the
// +D/DISCiPLE keep before a file's data: type, length, start address,
// program length and autostart line, the name kept apart.
#pragma once

#include <array>
#include <cstddef>
#include <span>

#include "formats/tape.h"
#include "types.h"

inline constexpr std::size_t kShortHeaderSize = 9;
inline constexpr std::size_t kShortNameSize = 10;

// The same file's 17-byte tape header: for a program parameter 1 is the
// autostart line and parameter 2 the program's length; for other files
// parameter 1 is the start address.
inline std::array<u8, kSpectrumHeaderSize> tapeHeaderOf(std::span<const u8, kShortHeaderSize> header,
                                                        std::span<const u8, kShortNameSize> name) {
    std::array<u8, kSpectrumHeaderSize> tape{};
    tape[0] = header[0];
    std::copy(name.begin(), name.end(), tape.begin() + 1);
    const bool program = header[0] == 0;
    const std::size_t param1 = program ? 7 : 3;
    const u8 param2[2] = {program ? header[5] : u8{0}, program ? header[6] : u8{0x80}};
    tape[11] = header[1];
    tape[12] = header[2];
    tape[13] = header[param1];
    tape[14] = header[param1 + 1];
    tape[15] = param2[0];
    tape[16] = param2[1];
    return tape;
}
