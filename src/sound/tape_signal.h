// The sound of a tape: every block of it as pulses, in the one way every
// writer of sound (a WAV file, a TZX or PZX file's pulses) and every
// reader of pulses asks for it. A block the ROM saved sounds as the ROM
// plays it: a pilot tone of 2168 T-states a pulse (8063 pulses before a
// header, 3223 before data), sync pulses of 667 and 735, then each bit as
// two pulses of 855 (0) or 1710 (1), the most significant bit first.
#pragma once

#include <span>
#include <vector>

#include "formats/tape_block.h"
#include "sound/edges.h"
#include "sound/pulses.h"
#include "types.h"

inline constexpr u32 kRomPilotPulse = 2168;
inline constexpr u32 kRomHeaderPilotPulses = 8063;
inline constexpr u32 kRomDataPilotPulses = 3223;
inline constexpr u32 kRomSync1 = 667;
inline constexpr u32 kRomSync2 = 735;

// The pilot tone and sync pulses the ROM plays before a block with this
// flag byte (below 128: a header's long pilot).
std::vector<PulseRun> romLeader(u8 flag);

// `bytes` (flag first, checksum last) as the ROM saves them, followed by
// `pause` T-states of silence.
TapeBlock romBlock(std::vector<u8> bytes, u32 pause = kOneSecond);

// The block is played exactly as the ROM plays its bytes: a TZX file
// holds it as a standard-speed block.
bool playsAsRom(const TapeBlock& block);

// Plays one block through `edges`: its pulses, its bits, its tail, its
// pause.
void playBlock(const TapeBlock& block, Edges& edges);

// Plays the blocks in order into `sink`, the last pulse handed on at the
// end.
void playTape(std::span<const TapeBlock> blocks, PulseSink& sink);
