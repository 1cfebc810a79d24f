// The catalogue screen: every file of a disk image, tape or snapshot, in
// the viewer's own look, with the BASIC programs to pick from.
#pragma once

#include <optional>
#include <string>

#include "config/palette.h"
#include "console/mouse.h"
#include "formats/catalogue.h"

struct CatalogueView {
    const Catalogue& catalogue;
    std::string fileName;  // as shown: safe text
    std::size_t selected;  // a BASIC entry
    std::size_t top = 0;   // first entry on the screen
};

// Shows the catalogue until a BASIC program is picked (Enter, or a click
// on it; its entry is returned) or the user quits (Esc, F10, q, the right
// button: nothing is returned).
std::optional<std::size_t> runCatalogue(CatalogueView& view, const Palette& palette, Mouse& mouse);
