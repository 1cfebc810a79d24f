// Which files of a catalogue are pictures, and the picture a command line
// or a page means: a SCREEN$ file of code (a loose .scr is a catalogue of
// one), the screen a snapshot was taken on, or the SCREEN$ a program loads.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "formats/catalogue.h"
#include "formats/program.h"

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

// A picture a program loads from its container: the file's name and its
// first 6,912 bytes.
struct LoadedPicture {
    std::string name;
    std::span<const u8> bytes;
};

// What the program has put on the screen when its text has run up to
// offset `upTo`: of the pictures it loads (LOAD "name" SCREEN$, or a CODE
// file loaded at 16384 that holds the whole bitmap), the one whose LOAD
// stands last before `upTo`, else the first it loads; none when it loads
// none.
std::optional<LoadedPicture> loadedPicture(const Program& program, std::size_t upTo);

}  // namespace picture
