// Fuzz target: NextBASIC decoding alone. The first byte chooses the display
// switches and the width; the rest is a program's bytes, listed in the
// Next's dialect whatever they hold, then audited, searched for its line
// references (PROC and DEFPROC among them), written as the Next's text and
// renumbered (in the 48K's dialect instead when the first byte says so):
// the renumbered program has as many lines and references as before.
#include <cstddef>
#include <cstdint>
#include <span>

#include "analysis/references.h"
#include "analysis/renumber.h"
#include "basic/audit.h"
#include "basic/decoder.h"
#include "basic/dialect.h"
#include "basic/listing.h"
#include "export/next_text.h"
#include "fuzz_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const u8 choice = data[0];
    Program program;
    program.basic.assign(data + 1, data + size);
    program.dialect = &nextBasic();
    const DisplayFlags flags{.numbers = (choice & 1) != 0, .codes = (choice & 2) != 0, .comments = (choice & 4) != 0,
                             .addressesFrom = (choice & 8) ? std::optional<u16>(23755) : std::nullopt};
    const int width = (choice & 16) ? 132 : 80;
    DecodedProgram decoded;
    Listing listing;
    decodeBasic(program.basic, *program.dialect, flags, decoded);
    layOut(decoded, width, listing);
    fuzz_checks::checkListing(listing, width);
    for (const AuditEntry& entry : auditProgram(program.basic, nextBasic())) (void)entry;
    const CrossReferences xref = collectReferences(program.basic, nextBasic());
    for (const Reference& ref : xref.references) fuzz_checks::require(ref.at <= program.basic.size());
    (void)nextText(program);

    const Dialect& renumbered = (choice & 32) ? spectrum48() : nextBasic();
    const CrossReferences before = collectReferences(program.basic, renumbered);
    const Renumbered made = renumberProgram(program.basic, u16{10}, {(choice & 64) ? u16{1} : u16{10}, 10}, renumbered);
    if (made.error.empty()) {
        const CrossReferences after = collectReferences(made.basic, renumbered);
        fuzz_checks::require(after.lineNumbers.size() == before.lineNumbers.size());
    }
    return 0;
}
