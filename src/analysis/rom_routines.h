// Names for the well-known routines of the 48K ROM and the entry points of
// the TR-DOS ROM, as machine code in programs calls them: "call 00d6bh"
// reads better as a call of CLS.
#pragma once

#include <optional>
#include <string_view>

#include "types.h"

// The routine that starts at `address` ("CLS", "LD-BYTES", "TR-DOS
// command entry"), or nothing.
std::optional<std::string_view> routineName(u16 address);
