// The listing's commands for the machine code in the program: line
// addresses, and the disassembly of the top line's REM or USR target.
#include <optional>

#include "analysis/machine_code.h"
#include "ui/disassembly_screen.h"
#include "ui/listing_screen.h"

namespace ui {

namespace {

// The line of the program (by its place, as programLines has them) that
// the top display line belongs to; none below the program.
std::optional<std::size_t> topLine(const Viewer& v, std::vector<LineSpan>& lines) {
    if (v.cur >= v.programLines || v.decoded.lines().empty()) return std::nullopt;
    const u32 at = v.decoded.lines()[v.listing.programLineOf(v.cur)].at;
    lines = programLines(v.program.basic, *v.program.dialect);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (at >= lines[i].begin && at < lines[i].bodyEnd) return i;
    return std::nullopt;
}

}  // namespace

// Addresses are a reading aid: the same BASIC line stays on top.
Reaction ListingScreen::switchAddresses() {
    std::optional<u16>& from = v_.flags.addressesFrom;
    from = from ? std::nullopt : std::optional<u16>(v_.program.prog);
    return decodeKeepingTop();
}

Reaction ListingScreen::openDisassembly() {
    std::vector<LineSpan> lines;
    const std::optional<std::size_t> top = topLine(v_, lines);
    if (!top) return Reaction::open(std::make_unique<DisassemblyScreen>(v_.program, v_.palette, std::nullopt, "No line on top"));
    std::optional<CodeBlock> rem = remBody(v_.program.basic, *top, *v_.program.dialect);
    return Reaction::open(std::make_unique<DisassemblyScreen>(
        v_.program, v_.palette, rem, "Line " + std::to_string(lines[*top].number) + " has no REM"));
}

Reaction ListingScreen::openUsrTarget() {
    std::vector<LineSpan> lines;
    const std::optional<std::size_t> top = topLine(v_, lines);
    std::optional<UsrCall> first;
    if (top)
        for (const UsrCall& call : usrCalls(v_.program.basic, *v_.program.dialect)) {
            if (call.lineIndex != *top) continue;
            if (std::optional<CodeBlock> block = blockAt(v_.program, call.target))
                return Reaction::open(std::make_unique<DisassemblyScreen>(v_.program, v_.palette, block));
            if (!first) first = call;
        }
    if (!first) {
        v_.notice = "No USR call with a number in the top line";
    } else {
        v_.notice = "USR " + (first->target > 0xFFFF ? std::string("?") : std::to_string(first->target)) + ": " +
                    placeName(first->target) + ", outside the program";
    }
    return Reaction::stay();
}

}  // namespace ui
