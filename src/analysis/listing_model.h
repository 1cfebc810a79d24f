// One program's listing as every reader of it has it: the decoded lines
// (width-independent; laying them out at a width gives the display lines)
// and the reading aids found in the same pass: the line-number references
// and where each target stands in the text, the literal USR calls and
// where each address stands, the lying numbers of the audit, and on demand
// the disassembly of the code areas (the REMs that hold code, the bytes
// after the program, the CODE files it loads) with the row each USR call
// runs into. The viewer draws, selects and follows what it holds; the
// printed listing and the web page are laid out from it, and the page's
// links are made from its aids.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "analysis/disassembly_text.h"
#include "analysis/machine_code.h"
#include "analysis/references.h"
#include "basic/decoded.h"
#include "basic/decoder.h"
#include "basic/flags.h"
#include "basic/search.h"
#include "formats/program.h"

class ListingModel {
public:
    // What a pass finds besides the lines. Each costs time, so a reader asks
    // for what it uses: the printed text for none.
    struct Aids {
        // The references and USR calls, and where their targets and
        // addresses stand in the text (collected in the first pass and kept
        // until forget()).
        bool places = false;
        // What the viewer marks in the text: the digits of lying numbers
        // while the audit switch is on (and where they stand), the
        // addresses of USR calls into the program while line addresses are
        // shown, and the number of the line a snapshot stopped at. The
        // places come with them.
        bool marks = false;
        // The disassembly of the code areas, and the row of each USR call's
        // target in it.
        bool code = false;
    };

    // One decoding pass of `program` with the switches `flags`: the lines
    // and the aids asked for, made anew (the references kept from an
    // earlier pass of the same program).
    void build(const Program& program, const DisplayFlags& flags, Aids aids);
    // The program's bytes changed: the next pass collects its references
    // and USR calls again.
    void forget();

    DecodedProgram decoded;
    // The audit: where the digits of each lying number stand, in program
    // order (with marks, while the audit switch is on).
    std::vector<TextPos> lying;
    // The line-number references, and for each the characters of its
    // target in the text (length 0: not shown).
    CrossReferences xref;
    std::vector<Match> spots;
    // The literal USR calls, and where each one's address stands.
    std::vector<UsrCall> usr;
    std::vector<Match> usrSpots;
    // The disassembly (with code), and for each USR call the row of its
    // target there, when the code it runs is disassembled.
    Disassembly code;
    std::vector<std::optional<std::size_t>> usrRows;

private:
    struct MarkSites;
    void markDuring(Decoder& decoder, const MarkSites& sites);
    void placeDuring(Decoder& decoder, std::span<const u8> program, std::optional<ReferenceCollector>& collector);
    void markStop(u16 line);
    void findCode(const Program& program);

    bool collected_ = false;
};
