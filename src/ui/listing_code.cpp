// The listing's part for the machine code in the program: line
// addresses, the disassembly of the top line's REM or USR target, and the
// picture it shows.
#include "ui/listing_code.h"

#include <optional>

#include "analysis/machine_code.h"
#include "picture/picture_entry.h"
#include "ui/disassembly_screen.h"
#include "ui/listing_screen.h"
#include "ui/picture_screen.h"

namespace ui {

namespace {

// The line of the program (by its place, as programLines has them) that
// the commands act on: the one whose jump or USR call is selected, else
// the one on top; none below the program.
std::optional<std::size_t> lineActedOn(const Viewer& v, std::vector<LineSpan>& lines) {
    if (v.cur >= v.programLines || v.decoded.lines().empty()) return std::nullopt;
    const Match* selected = v.selectedSpot();
    const std::size_t decodedLine = selected ? selected->at.line : v.listing.programLineOf(v.cur);
    const u32 at = v.decoded.lines()[decodedLine].at;
    lines = programLines(v.program.basic, *v.program.dialect);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (at >= lines[i].begin && at < lines[i].bodyEnd) return i;
    return std::nullopt;
}

std::string outsideNotice(u32 target) {
    return "USR " + (target > 0xFFFF ? std::string("?") : std::to_string(target)) + ": " + placeName(target) +
           ", outside the program";
}

// Addresses are a reading aid: the same BASIC line stays on top.
Reaction switchAddresses(ListingScreen& s) {
    std::optional<u16>& from = s.viewer().flags.addressesFrom;
    from = from ? std::nullopt : std::optional<u16>(s.viewer().program.prog);
    return s.decodeKeepingTop();
}

Reaction openDisassembly(Viewer& v) {
    std::vector<LineSpan> lines;
    const std::optional<std::size_t> line = lineActedOn(v, lines);
    if (!line) return Reaction::open(std::make_unique<DisassemblyScreen>(v.program, v.palette, std::nullopt, "No line on top"));
    const std::optional<CodeBlock> rem = remBody(v.program.basic, *line, *v.program.dialect);
    return Reaction::open(std::make_unique<DisassemblyScreen>(
        v.program, v.palette, rem ? std::optional<CodeArea>(areaOf(v.program, *rem)) : std::nullopt,
        "Line " + std::to_string(lines[*line].number) + " has no REM"));
}

// A snapshot's screen: the picture the machine showed when it was taken.
// Else the SCREEN$ the program loads: the one it has put on the screen by
// the end of the line acted on, else the first it loads.
Reaction openPicture(Viewer& v) {
    if (!v.program.screen.empty())
        return Reaction::open(std::make_unique<PictureScreen>(v.program.screen, v.saveAs.name, v.palette, v.program.udgs));
    std::vector<LineSpan> lines;
    const std::optional<std::size_t> line = lineActedOn(v, lines);
    const std::size_t upTo = line ? lines[*line].bodyEnd : v.program.basic.size();
    const std::optional<picture::LoadedPicture> loaded = picture::loadedPicture(v.program, upTo);
    if (!loaded) {
        v.notice = "No picture: no snapshot's screen, and no SCREEN$ loaded from the container";
        return Reaction::stay();
    }
    return Reaction::open(std::make_unique<PictureScreen>(loaded->bytes, loaded->name, v.palette));
}

// The code runs from the call: of CODE files loaded over the same
// addresses, the one loaded last before it is there.
}  // namespace

Reaction openCodeAt(Viewer& v, const UsrCall& call) {
    const u32 target = call.target;
    std::optional<CodeArea> area = target <= 0xFFFF ? areaAt(v.program, target, call.at) : std::nullopt;
    if (!area) {
        v.notice = outsideNotice(target);
        return Reaction::stay();
    }
    return Reaction::open(
        std::make_unique<DisassemblyScreen>(v.program, v.palette, std::move(area), std::string(), static_cast<u16>(target)));
}

namespace {

// The selected USR call, else the first of the line acted on that goes
// somewhere the program holds.
Reaction openUsrTarget(Viewer& v) {
    if (const UsrCall* call = v.jumps.selectedUsr(); call && v.selectedSpot()) return openCodeAt(v, *call);
    std::vector<LineSpan> lines;
    const std::optional<std::size_t> line = lineActedOn(v, lines);
    std::optional<UsrCall> first;
    if (line)
        for (const UsrCall& call : v.jumps.usr) {
            if (call.lineIndex != *line) continue;
            if (call.target <= 0xFFFF && areaAt(v.program, call.target, call.at)) return openCodeAt(v, call);
            if (!first) first = call;
        }
    v.notice = first ? outsideNotice(first->target) : "No USR call with a number in the top line";
    return Reaction::stay();
}

using L = ListingScreen;

const Command<L> kCode[] = {
    {{{'m'}, 0, nullptr, "show or hide each line's memory address; USR calls into the program marked", nullptr,
      "memory addresses"},
     switchAddresses},
    {{{'d'}, 0, nullptr, "disassemble the REM of the selected or top line (there, a and v: after the program, variables)",
      nullptr, "disassemble a REM"},
     [](L& s) { return openDisassembly(s.viewer()); }},
    {{{'D'}, 0, nullptr, "disassemble from where the selected USR call, or the top line's, goes", nullptr,
      "disassemble a USR call"},
     [](L& s) { return openUsrTarget(s.viewer()); }},
    {{{'p'}, 0, nullptr, "the picture: a snapshot's screen, or the SCREEN$ the program loads", nullptr, "the picture"},
     [](L& s) { return openPicture(s.viewer()); }},
};

}  // namespace

std::span<const Command<ListingScreen>> codeCommands() { return kCode; }

}  // namespace ui
