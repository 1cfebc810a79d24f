// Several takes of one tape made into one: where a block is damaged in one
// take and whole in another, the whole one is taken; where every take is
// damaged in it, but in different bytes, the bytes each read well are put
// together, and the block is whole when its checksum then holds.
#pragma once

#include <vector>

#include "sound/tape_decoder.h"

// One tape from the takes, in the first take's order and numbering; each
// block's `take` (counting from 1) says which take it came from.
std::vector<DecodedBlock> mergeTakes(const std::vector<std::vector<DecodedBlock>>& takes);

// A recording that holds the tape more than once, one take after another,
// split where its first header comes again; a recording of one take is
// given back as it is.
std::vector<std::vector<DecodedBlock>> takesInOne(const std::vector<DecodedBlock>& blocks);
