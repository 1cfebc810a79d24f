// The kinds of file kelmot opens, as a catalogue knows its own: what the
// code decides by (write a program back, name it by the file alone) is the
// kind's row in the input-format table (formats/input_format.h), never
// the name shown.
#pragma once

#include <cstdint>
#include <string_view>

enum class InputKind : std::uint8_t {
    Unknown,
    HoBeta,
    Scl,
    TrdImage,
    FdiImage,
    UdiImage,
    Td0Image,
    Microdrive,
    PlusD,
    Plus3File,
    Plus3Disk,
    Zx81File,
    ZmakebasText,
    NextText,
    Tape,
    Snapshot,
    ScreenFile,
    ZipArchive,
    Recording,
};

// The name a catalogue's heading shows, as its kind's row gives it.
std::string_view nameOf(InputKind kind);
