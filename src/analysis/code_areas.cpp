#include "analysis/code_areas.h"

#include <algorithm>

#include "formats/loaded_code.h"

namespace {

// The targets in [origin, origin + size).
std::vector<u16> entriesIn(std::span<const u16> targets, u16 origin, std::size_t size) {
    std::vector<u16> entries;
    for (const u16 target : targets)
        if (target >= origin && target - origin < static_cast<long>(size)) entries.push_back(target);
    return entries;
}

// Code that runs from `address` too, when it is not an entry already.
void startAt(CodeArea& area, u32 address) {
    if (std::find(area.entries.begin(), area.entries.end(), address) == area.entries.end() && area.holds(address))
        area.starts.push_back(static_cast<u16>(address));
}

// codeFileAt, with the places of the files' LOADs (see loadPlaces).
std::optional<std::size_t> fileAt(const Program& program, std::span<const std::optional<std::size_t>> places,
                                  u32 address, std::optional<std::size_t> from) {
    std::optional<std::size_t> before, last;
    for (std::size_t i = 0; i < program.codeFiles.size(); ++i) {
        const Program::CodeFile& file = program.codeFiles[i];
        if (!places[i] || address < file.address || address - file.address >= file.bytes.size()) continue;
        if (!last || *places[i] > *places[*last]) last = i;
        if (from && *places[i] < *from && (!before || *places[i] > *places[*before])) before = i;
    }
    return before ? before : last;
}

}  // namespace

std::vector<u16> usrTargets(const Program& program) {
    std::vector<u16> targets;
    for (const UsrCall& call : usrCalls(program.basic))
        if (call.target <= 0xFFFF) targets.push_back(static_cast<u16>(call.target));
    std::sort(targets.begin(), targets.end());
    targets.erase(std::unique(targets.begin(), targets.end()), targets.end());
    return targets;
}

CodeArea areaOf(const Program& program, const CodeBlock& block) {
    CodeArea area;
    area.heading = blockHeading(block, program.prog);
    area.origin = static_cast<u16>(program.prog + block.begin);
    const std::vector<u8> image = memoryImage(program);
    const std::size_t end = std::min(block.end, image.size());
    if (block.begin < end) area.bytes.assign(image.begin() + static_cast<std::ptrdiff_t>(block.begin),
                                             image.begin() + static_cast<std::ptrdiff_t>(end));
    area.entries = entriesIn(usrTargets(program), area.origin, area.bytes.size());
    return area;
}

CodeArea codeFileArea(const Program& program, std::size_t index) {
    const Program::CodeFile& file = program.codeFiles[index];
    CodeArea area;
    area.heading = "CODE file \"" + file.name + "\": " + std::to_string(file.bytes.size()) + " bytes at " +
                   std::to_string(file.address);
    area.origin = file.address;
    area.bytes = file.bytes;
    // A file that would run past the top of memory is cut there.
    if (area.bytes.size() > 0x10000u - file.address) area.bytes.resize(0x10000u - file.address);
    // Its entries are the USR calls that run this file, not another one
    // loaded over the same addresses.
    const std::vector<std::optional<std::size_t>> places = loadPlaces(program, false);
    for (const UsrCall& call : usrCalls(program.basic))
        if (area.holds(call.target) && fileAt(program, places, call.target, call.at) == index)
            area.entries.push_back(static_cast<u16>(call.target));
    std::sort(area.entries.begin(), area.entries.end());
    area.entries.erase(std::unique(area.entries.begin(), area.entries.end()), area.entries.end());
    return area;
}

std::optional<std::size_t> codeFileAt(const Program& program, u32 address, std::optional<std::size_t> from) {
    return fileAt(program, loadPlaces(program, false), address, from);
}

std::vector<CodeArea> codeAreas(const Program& program) {
    std::vector<CodeArea> areas;
    for (const CodeBlock& block : codeRems(program)) areas.push_back(areaOf(program, block));
    if (const std::optional<CodeBlock> after = afterProgram(program)) areas.push_back(areaOf(program, *after));
    for (std::size_t i = 0; i < program.codeFiles.size(); ++i) areas.push_back(codeFileArea(program, i));
    return areas;
}

std::optional<std::size_t> listedAreaAt(const Program& program, std::span<const CodeArea> areas, u32 address,
                                        std::size_t from) {
    // The areas of the program's own bytes come first, the CODE files last.
    const std::size_t inProgram = areas.size() - std::min(areas.size(), program.codeFiles.size());
    if (blockAt(program, address)) {
        for (std::size_t i = 0; i < inProgram; ++i)
            if (areas[i].holds(address)) return i;
        return std::nullopt;
    }
    const std::optional<std::size_t> file = codeFileAt(program, address, from);
    if (!file || inProgram + *file >= areas.size()) return std::nullopt;
    return inProgram + *file;
}

std::optional<CodeArea> areaAt(const Program& program, u32 address, std::optional<std::size_t> from) {
    if (std::optional<CodeBlock> block = blockAt(program, address)) {
        // A REM body, the bytes after the program and the variables are
        // traced whole.
        if (block->kind != CodeBlock::Kind::FromAddress) {
            const std::optional<CodeBlock> whole = block->kind == CodeBlock::Kind::Rem
                                                       ? remBody(program.basic, block->lineIndex)
                                                       : block->kind == CodeBlock::Kind::AfterProgram
                                                             ? afterProgram(program)
                                                             : variablesArea(program);
            if (whole) block = whole;
        }
        CodeArea area = areaOf(program, *block);
        startAt(area, address);
        area.from = from;
        return area;
    }
    const std::optional<std::size_t> file = codeFileAt(program, address, from);
    if (!file) return std::nullopt;
    CodeArea area = codeFileArea(program, *file);
    startAt(area, address);
    area.from = from;
    return area;
}
