// The listing's part for the archive index (i): once the listing is on the
// screen, the program is looked up in the index KELMOT_INDEX names and a
// notice counts its copies and versions there; i lists them, and Enter
// opens the one chosen in a listing of its own.
#pragma once

#include <optional>
#include <span>

#include "index/lookup.h"
#include "ui/commands.h"
#include "ui/viewer.h"

namespace ui {

class ListingScreen;

struct IndexLookup {
    // What the index holds of the program; none when no index was asked.
    std::optional<archive::IndexFinds> finds;
    // The program's own entry in its file (#N less one), left out.
    std::size_t entry = 0;
};

// Looks the program up, when KELMOT_INDEX names an index, after showing
// what the screen holds; the notice counts what was found.
Reaction lookUpInIndex(Viewer& v, IndexLookup& index);

// The rows of the index part's keys.
std::span<const Command<ListingScreen>> indexCommands();

}  // namespace ui
