// Snapshots (.z80, .sna, .szx and the others libspectrum reads): the BASIC
// program in the saved memory, found through the system variables.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "formats/catalogue.h"
#include "types.h"

// Addresses of the system variables that bound the program and variables.
inline constexpr unsigned kVarsAddress = 23627;
inline constexpr unsigned kProgAddress = 23635;
inline constexpr unsigned kELineAddress = 23641;
// Where the machine stopped: the report code less one, the line and the
// statement being executed.
inline constexpr unsigned kErrNrAddress = 23610;
inline constexpr unsigned kPpcAddress = 23621;
inline constexpr unsigned kSubPpcAddress = 23623;
// FLAGS: a 128K or +3 machine sets bit 4 while its own BASIC (with
// SPECTRUM and PLAY) is the one in use, and clears it in 48 BASIC.
inline constexpr unsigned kFlagsAddress = 23611;
inline constexpr u8 kFlags128Basic = 0x10;
// The first address of RAM, where `ram` spans below start.
inline constexpr unsigned kRamStart = 0x4000;

// The catalogue of one program read from `ram`, the memory from 0x4000 up
// as the snapshot maps it (16 or 48 KB): the program from PROG to VARS, its
// variables from VARS to E_LINE. `fileName` is the snapshot's name without
// its folder, for the entry and the title. The program's PROG and where
// the machine stopped come from the system variables. With `machine128`
// (the snapshot is of a 128K or +3 machine) the program is marked as a
// 128K one when FLAGS says that machine's own BASIC was in use: a 128K
// machine running 48 BASIC lists bytes 163 and 164 as the 48K does.
// Nothing when the system variables do not bound a program inside `ram`.
std::optional<Catalogue> snapshotCatalogue(std::span<const u8> ram, std::string_view fileName, bool machine128 = false);

// The title of a snapshot's program, with the file's whole name.
std::string snapshotTitle(std::string_view fileName, unsigned size, unsigned basicSize);

// The memory a snapshot holds: the RAM from 0x4000 up, with the page the
// machine had at 0xC000, and whether that machine has 128K of paged RAM.
struct SnapshotRam {
    std::vector<u8> ram;
    bool machine128 = false;
};

// libspectrum's reading of `file` as a snapshot of libspectrum type `type`.
// Nothing when libspectrum refuses the snapshot or it has no RAM at 0x4000.
std::optional<SnapshotRam> readSnapshotRam(std::span<const u8> file, int type);
