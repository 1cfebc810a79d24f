// Telling what a file is and opening it: the recognisers of the input
// formats, asked in one order (our own readers first; libspectrum only for
// what none of them knows, so a sector image never loads it), each a
// content test and its opener.
#pragma once

#include <span>
#include <string_view>

#include "formats/detect.h"

// `bytes` (no compressed file) opened by the first recogniser that claims
// them, or why none could. `truncated`: the file went on past `bytes`,
// which only a HoBeta file may (it opens from its first bytes).
OpenResult openPlainFile(std::span<const u8> bytes, std::string_view name, std::string_view shown,
                         const OpenOptions& options, bool truncated);

// The file name's extension in lower case, the compression's left off
// ("game.tap.gz" gives "tap").
std::string extensionOf(std::string_view name);
std::string_view innerName(std::string_view name);
// "64 MB", or the bytes.
std::string capText(std::size_t cap);
