// Opening the +3's containers: loose +3DOS files and CPCEMU disk images.
#pragma once

#include <span>
#include <string_view>

#include "formats/detect.h"

// A loose +3DOS file named `name` (shown in messages as `shown`). A wrong
// header checksum refuses it ("SHOWN has a wrong +3DOS header checksum")
// unless `force` is set; then it opens with a warning. A header cut short:
// "SHOWN is a damaged +3DOS file".
OpenResult openPlus3File(std::span<const u8> bytes, std::string_view name, std::string_view shown, bool force);

// A CPCEMU disk image holding the +3DOS file system.
OpenResult openPlus3Dsk(std::span<const u8> bytes, std::string_view shown);

// Sets the BASIC every program is listed in: `forced` when set (and
// read by this build), else as the program decides: NextBASIC when it holds
// a keyword only the Next has or for the Next's own text, the ZX81's for a
// ZX81 file, else the 128K's
// for a 128K or +3 machine's. The title then ends in "[128K]", "[Next]",
// "[ZX81]" or "[48K]" to say which
// BASIC is in use, unless it is the 48K's by default; a NextBASIC program
// has "NextBASIC" in its catalogue note, or, listed in another BASIC, a
// notice that its Next keywords are shown by code.
void chooseBasic(Catalogue& catalogue, std::optional<DialectId> forced);
