// The program pass for ZX81 BASIC: the same logical lines of coloured
// pieces as the Spectrum's decoder gives (decoded.h), read with the ZX81's
// vocabulary (zx81_chars.h). A ZX81 line is laid out as a Spectrum line
// (number high byte first, length low byte first, NEWLINE last) but holds
// one statement, no colour controls, and characters of its own set, those
// in inverse video under kInverseMarker.
#pragma once

#include <functional>
#include <span>

#include "basic/decoded.h"
#include "basic/decoder.h"
#include "basic/flags.h"
#include "types.h"

// Decodes the ZX81 program `program` with the switches `flags` into `out`;
// `onNumber`, when given, is called for every number decoded as the
// Spectrum decoder's hook is.
void decodeZx81(std::span<const u8> program, const DisplayFlags& flags, DecodedProgram& out,
                const Decoder::NumberHook& onNumber = {});
