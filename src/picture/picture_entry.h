// Which files of a catalogue are pictures, and the picture a command line
// or a page means: a SCREEN$ file of code (a loose .scr is a catalogue of
// one), or the screen a snapshot was taken on.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "formats/catalogue.h"

namespace picture {

// A file of code that is a SCREEN$ (see looksLikeScreen), or a screen of
// another mode loaded at 16384 (see otherScreenMode).
bool isPictureEntry(const CatalogueEntry& entry);

// The bytes of the entry's picture: a picture entry's code, or the screen
// of a snapshot's program; empty when it has none.
std::span<const u8> pictureBytes(const CatalogueEntry& entry);

// The entry whose picture the command line means: the first of those
// `program` names that has one; without a name, the first picture entry,
// else the first entry with a snapshot's screen.
std::optional<std::size_t> chosenPicture(const Catalogue& catalogue, const std::optional<std::string>& program);

// The first SCREEN$ of a tape or disk: its loading screen, as a rule.
std::optional<std::size_t> loadingScreen(const Catalogue& catalogue);

}  // namespace picture
