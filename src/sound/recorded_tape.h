// A tape read from its signal, as a catalogue: the blocks a decoder found
// made into entries the way a tape file's blocks are (formats/tape.h), each
// entry with its blocks' places and states and each program with the bytes
// not to be trusted.
#pragma once

#include <string>
#include <vector>

#include "formats/catalogue.h"
#include "sound/tape_decoder.h"

// The catalogue of the blocks, in order. A damaged block still gives its
// entry (a program with its doubtful bytes marked); a header whose data
// block was not found is listed with a block marked "lost"; a data block
// whose header was lost is an entry named "block N".
Catalogue recordedTapeCatalogue(const std::vector<DecodedBlock>& blocks);

// What stays damaged in a catalogue read from a signal, as the lines
// standard error gives (without "kelmot: FILE: "): for each damaged block
// "block N (at S.s s): damaged: REASON", then for a program the lines its
// doubtful bytes fall in ("NAME: lines 120-140 may be damaged", "NAME:
// variables may be damaged"). Empty when everything was read whole.
std::vector<std::string> damageReport(const Catalogue& catalogue);
