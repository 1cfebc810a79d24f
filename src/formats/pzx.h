// PZX tape files, read and written by kelmot itself: a PZXT header block,
// then tagged blocks (four letters and a 32-bit size): PULS, a sequence of
// pulses, each of a count and a duration; DATA, bits each sounded as its
// own sequence of pulses; PAUS, a silence; BRWS and STOP, which say how
// to browse and when to stop the tape. Durations are in 3.5 MHz T-states.
#pragma once

#include <span>
#include <vector>

#include "formats/tape_block.h"
#include "formats/tape_read.h"
#include "types.h"

bool hasPzxSignature(std::span<const u8> file);

// The blocks that sound, in order: a DATA block with the pulses before it
// (its pilot and sync) and the pause after it; pulses with no data after
// them a block of their own. The signal's level is not kept, only where
// its edges are: a pulse of no length joins the pulses either side of it.
TapeRead readPzx(std::span<const u8> file);

// A PZX file (version 1.0) of the blocks: each block's pulses a PULS
// block, its bits a DATA block, its pause a PAUS block; a kept TZX block
// as the pulses it plays.
std::vector<u8> pzxOfTape(std::span<const TapeBlock> blocks);
