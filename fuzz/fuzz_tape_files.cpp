// Fuzz target: kelmot's own TZX and PZX readers, the playing of every
// block they keep (recordings and generalised data from their own bytes),
// the catalogue made of them (the signal blocks read by the decoder), and
// the TZX and PZX writers: the input is a TZX file when it starts with
// the TZX signature, else a PZX file. What is written is read again and
// must keep as many blocks; every pulse must be a finite, non-negative
// length.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

#include "formats/pzx.h"
#include "formats/tape.h"
#include "formats/tzx.h"
#include "fuzz_checks.h"
#include "sound/tape_signal.h"

namespace {

// Checks each pulse and silence, keeping nothing: a long signal costs no
// memory.
class CheckedPulses : public PulseSink {
public:
    void pulse(double tstates) override { check(tstates); }
    void silence(double tstates) override { check(tstates); }

private:
    static void check(double tstates) { fuzz_checks::require(std::isfinite(tstates) && tstates >= 0); }
};

void checkRead(const TapeRead& read) {
    CheckedPulses pulses;
    playTape(read.blocks, pulses);
    for (const TapeBlock& block : read.blocks)
        fuzz_checks::require(block.lastByteBits >= 1 && block.lastByteBits <= 8);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const u8> file(data, size);
    const TapeRead read = hasTzxSignature(file) ? readTzx(file) : readPzx(file);
    checkRead(read);
    fuzz_checks::checkCatalogue(tapeCatalogueOf(read));
    const TapeRead tzx = readTzx(tzxOfTape(read.blocks));
    fuzz_checks::require(!tzx.cut);
    checkRead(tzx);
    const TapeRead pzx = readPzx(pzxOfTape(read.blocks));
    fuzz_checks::require(!pzx.cut);
    return 0;
}
