// What the print modes say on standard error about a program they could
// not read whole: its data missing or cut short, its variables area
// damaged. The listing is still printed as far as it goes; the exit status
// then tells of the trouble.
#pragma once

#include <string>
#include <string_view>

#include "app/options.h"
#include "base/text_out.h"
#include "formats/catalogue.h"

namespace app {

// Where a message puts the trouble: "FILE: NAME", the entry's name without
// its padding; "FILE" alone for a HoBeta or +3DOS file, which is its one
// program.
std::string programPlace(const Catalogue& catalogue, std::size_t entry, const std::string& shownFile);

// `missing`, when there is any, as one line on `err` after `place`. True
// when it was.
bool reportMissing(const std::optional<MissingData>& missing, std::string_view place, TextOut& err);

// What is wrong with `program` as `options` print it, one line each on
// `err`, after `place` ("disk.trd: UDGEdit: data cut short: 1,232 of
// 4,226 bytes"): what of its data is missing and, when its variables are
// shown, where and why their area breaks. True when anything is.
bool reportTrouble(const Program& program, const Options& options, std::string_view place, TextOut& err);

// The entries of the catalogue whose data is missing or damaged, one line
// each on `err` ("disk.trd: UDGEdit: no data in the file"). True when any.
bool reportMissingEntries(const Catalogue& catalogue, const std::string& shownFile, TextOut& err);

// What stays damaged in a catalogue read from a tape's signal, one line
// each on `err` in the words scripts read: "kelmot: FILE: block 3 (at 12.4
// s): damaged: checksum off", then the lines of a program the damage falls
// in ("kelmot: FILE: NAME: lines 120-140 may be damaged"). True when
// anything is damaged: no print mode then ends with status 0.
bool reportSignalDamage(const Catalogue& catalogue, const std::string& shownFile, TextOut& err);

}  // namespace app
