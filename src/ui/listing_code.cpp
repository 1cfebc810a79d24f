// The listing's commands for the machine code in the program: line
// addresses, and the disassembly of the top line's REM or USR target.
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

}  // namespace

// Addresses are a reading aid: the same BASIC line stays on top.
Reaction ListingScreen::switchAddresses() {
    std::optional<u16>& from = v_.flags.addressesFrom;
    from = from ? std::nullopt : std::optional<u16>(v_.program.prog);
    return decodeKeepingTop();
}

Reaction ListingScreen::openDisassembly() {
    std::vector<LineSpan> lines;
    const std::optional<std::size_t> line = lineActedOn(v_, lines);
    if (!line) return Reaction::open(std::make_unique<DisassemblyScreen>(v_.program, v_.palette, std::nullopt, "No line on top"));
    const std::optional<CodeBlock> rem = remBody(v_.program.basic, *line, *v_.program.dialect);
    return Reaction::open(std::make_unique<DisassemblyScreen>(
        v_.program, v_.palette, rem ? std::optional<CodeArea>(areaOf(v_.program, *rem)) : std::nullopt,
        "Line " + std::to_string(lines[*line].number) + " has no REM"));
}

// A snapshot's screen: the picture the machine showed when it was taken.
// Else the SCREEN$ the program loads: the one it has put on the screen by
// the end of the line acted on, else the first it loads.
Reaction ListingScreen::openPicture() {
    if (!v_.program.screen.empty())
        return Reaction::open(std::make_unique<PictureScreen>(v_.program.screen, v_.saveAs.name, v_.palette, v_.program.udgs));
    std::vector<LineSpan> lines;
    const std::optional<std::size_t> line = lineActedOn(v_, lines);
    const std::size_t upTo = line ? lines[*line].bodyEnd : v_.program.basic.size();
    const std::optional<picture::LoadedPicture> loaded = picture::loadedPicture(v_.program, upTo);
    if (!loaded) {
        v_.notice = "No picture: no snapshot's screen, and no SCREEN$ loaded from the container";
        return Reaction::stay();
    }
    return Reaction::open(std::make_unique<PictureScreen>(loaded->bytes, loaded->name, v_.palette));
}

// The code runs from the call: of CODE files loaded over the same
// addresses, the one loaded last before it is there.
Reaction ListingScreen::openCodeAt(const UsrCall& call) {
    const u32 target = call.target;
    std::optional<CodeArea> area = target <= 0xFFFF ? areaAt(v_.program, target, call.at) : std::nullopt;
    if (!area) {
        v_.notice = outsideNotice(target);
        return Reaction::stay();
    }
    return Reaction::open(
        std::make_unique<DisassemblyScreen>(v_.program, v_.palette, std::move(area), std::string(), static_cast<u16>(target)));
}

// The selected USR call, else the first of the line acted on that goes
// somewhere the program holds.
Reaction ListingScreen::openUsrTarget() {
    if (const UsrCall* call = v_.jumps.selectedUsr(); call && v_.selectedSpot()) return openCodeAt(*call);
    std::vector<LineSpan> lines;
    const std::optional<std::size_t> line = lineActedOn(v_, lines);
    std::optional<UsrCall> first;
    if (line)
        for (const UsrCall& call : v_.jumps.usr) {
            if (call.lineIndex != *line) continue;
            if (call.target <= 0xFFFF && areaAt(v_.program, call.target, call.at)) return openCodeAt(call);
            if (!first) first = call;
        }
    v_.notice = first ? outsideNotice(first->target) : "No USR call with a number in the top line";
    return Reaction::stay();
}

}  // namespace ui
