// A picture saved as a file of its own, without a Spectrum header: a
// SCREEN$ (.scr, 6,912 bytes, or a bitmap with only some of its
// attributes), or a screen of the Next's, the Timex's or ULAplus's other
// modes (.shc, .shr, .slr, .sl2, .nxi), which is named but not drawn. It
// opens as a catalogue of one file of code loaded at 16384.
#pragma once

#include <span>
#include <string_view>

#include "formats/catalogue.h"


// A file of `size` bytes with the extension `ext` (lower case) is a screen:
// one of the screen extensions, or 6,912 bytes under any name.
bool looksLikeScreenFile(std::size_t size, std::string_view ext);

// The catalogue of the screen file `bytes`, named `fileName` (without its
// folder).
Catalogue readScreenFile(std::span<const u8> bytes, std::string_view fileName);
