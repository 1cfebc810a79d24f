// How many bytes a snapshot of each kind needs before any reader looks at
// it: libspectrum trusts a .z80 file's headers and reads past the end of a
// short one.
#pragma once

#include <cstddef>
#include <span>
#include <string>

#include "types.h"

struct SnapshotBounds {
    // Why the file cannot be a snapshot of its type ("too short for a .z80
    // snapshot: 18 bytes"); empty when it may be.
    std::string refusal;
    // The bytes a reader may be given: the whole file, or a .z80 file
    // without the one or two bytes of a memory block's header that it ends in.
    std::size_t usable = 0;
};

// The bounds of `file` as a snapshot of libspectrum type `type`.
SnapshotBounds snapshotBounds(std::span<const u8> file, int type);
