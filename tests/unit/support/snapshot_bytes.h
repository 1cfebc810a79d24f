// A 48K .sna snapshot built byte by byte: the 27-byte register header, then
// the RAM from 16384, with the system variables that place a program.
#pragma once

#include <algorithm>
#include <vector>

#include "types.h"

namespace snapshots {

class Sna {
public:
    static constexpr unsigned kRam = 16384;

    // The program `basic` at `prog`, no variables.
    Sna(unsigned prog, const std::vector<u8>& basic) : bytes_(kHeader + 49152, 0) {
        poke16(kSpAt, 0xFF00, true);  // the stack, holding PC, in RAM
        poke16(23635, prog);             // PROG
        poke16(23627, prog + static_cast<unsigned>(basic.size()));      // VARS
        poke16(23641, prog + static_cast<unsigned>(basic.size()) + 1);  // E_LINE
        std::copy(basic.begin(), basic.end(), bytes_.begin() + kHeader + (prog - kRam));
        bytes_[kHeader + (prog + basic.size() - kRam)] = 0x80;  // end of the variables
        state(0, 0, 255);
    }

    // PPC, SUBPPC and ERR_NR.
    void state(u16 line, u8 statement, u8 errNr) {
        poke16(23621, line);
        bytes_[kHeader + 23623 - kRam] = statement;
        bytes_[kHeader + 23610 - kRam] = errNr;
    }

    const std::vector<u8>& bytes() const { return bytes_; }

private:
    static constexpr std::size_t kHeader = 27;
    static constexpr std::size_t kSpAt = 23;

    void poke16(std::size_t address, unsigned value, bool header = false) {
        const std::size_t at = header ? address : kHeader + address - kRam;
        bytes_[at] = static_cast<u8>(value & 0xFF);
        bytes_[at + 1] = static_cast<u8>(value >> 8);
    }

    std::vector<u8> bytes_;
};

}  // namespace snapshots
