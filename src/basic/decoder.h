// The program pass: turns tokenised BASIC into logical lines of coloured
// pieces (decoded.h), one per BASIC line, honouring the display switches.
#pragma once

#include <cstddef>
#include <span>

#include "basic/decoded.h"
#include "basic/flags.h"
#include "types.h"

// Where the decoder stands within a line.
enum Mode { NORMAL = 0, INSIDE_QUOTAS = 1, INSIDE_REM = 2 };

class Decoder {
public:
    Decoder(std::span<const u8> program, const DisplayFlags& flags, DecodedProgram& out);

    // One full pass over the program: empties the output and fills it again.
    void decodeBasic();
    // Decodes the line that starts at ptr and leaves ptr behind it.
    void decodeBasicLine();
    // Returns the byte at ptr and moves on; count + 1. At the end of the
    // program it reads nothing and returns 0.
    u8 GC();
    // Two bytes by GC, less significant first; count + 2.
    u16 GW();

private:
    std::size_t bytesLeft() const { return static_cast<std::size_t>(programEnd - ptr); }
    bool remStartsTRDOSCommand() const;
    void decodeNumber();
    void showCode(u8 b);
    bool spectrumCharacter(u8 cb);
    void keyword(u8 cb, Mode& mode, int& tokenDetected, int& tokType);
    void decodeItem(u8 cb, u8 pb, u16 lineSize, Mode& mode, int& tokenDetected, int& tokType);

    const u8* programBegin;
    // One past the last program byte. Nothing at or beyond it is ever read.
    const u8* programEnd;
    const DisplayFlags& flags;
    DecodedProgram& out;
    // Next program byte to read.
    const u8* ptr;
    // Body bytes of the current line read so far.
    u16 count = 0;
};

// Decodes `program` with the switches `flags` into `out`.
void decodeBasic(std::span<const u8> program, const DisplayFlags& flags, DecodedProgram& out);
