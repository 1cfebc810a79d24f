// Fuzz target: a byte that chooses the display switches, the reading aids
// and a width, then arbitrary bytes taken as a HoBeta file through the
// whole load path (header, sizes, autostart, title), one decoding pass (in
// NextBASIC when the program holds a keyword only the Next has) and
// its layout; the hidden-number audit and the line-number references of the
// program, and the variables
// area (and, when chosen, the program bytes taken as one) described; the
// machine code: the code REMs, the USR calls and the disassembly of the
// program's memory image. Besides
// crashes it checks what every display line and every text line must be.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "analysis/code_areas.h"
#include "analysis/disassembly_text.h"
#include "analysis/listing_model.h"
#include "analysis/machine_code.h"
#include "analysis/references.h"
#include "analysis/xref_text.h"
#include "basic/audit.h"
#include "basic/decoder.h"
#include "basic/linebuilder.h"
#include "basic/listing.h"
#include "basic/search.h"
#include "basic/variables.h"
#include "config/palette.h"
#include "export/asm_source.h"
#include "export/html_links.h"
#include "formats/hobeta.h"
#include "formats/plus3dos.h"
#include "fuzz_checks.h"

using fuzz_checks::checkListing;
using fuzz_checks::require;

namespace {

// Printable ASCII, and tabs where `tabs` allows them.
void checkText(const std::string& text, bool tabs) {
    for (const char c : text) require((c >= 32 && c <= 126) || (tabs && c == '\t'));
}

// Every number the audit reports is a marker inside the program with its
// five bytes; its line has exactly the two tabs.
void checkAudit(std::span<const u8> program, const Dialect& dialect) {
    for (const AuditEntry& entry : auditProgram(program, dialect)) {
        require(entry.marker + 5 < program.size() && program[entry.marker] == 0x0E);
        const std::string line = auditLine(entry);
        checkText(line, true);
        require(std::count(line.begin(), line.end(), '\t') == 2);
    }
}

// Every reference lands on a line there is, or past the end; a followed
// one on the first line numbered its target or more, and the target is its
// value rounded; a procedure on the line that defines it. Its target text
// starts inside the program.
void checkReferences(std::span<const u8> program, const Dialect& dialect) {
    const CrossReferences xref = collectReferences(program, dialect);
    for (const Reference& ref : xref.references) {
        require(ref.at < program.size() && ref.lineIndex < xref.lineNumbers.size());
        require(ref.landing == Reference::kPastEnd || (!ref.computed && ref.landing < xref.lineNumbers.size()));
        if (ref.computed) continue;
        if (ref.form == TargetForm::Procedure) {
            require(!ref.missing && ref.landing < xref.lineNumbers.size() && ref.target == xref.lineNumbers[ref.landing]);
            continue;
        }
        require(ref.target == static_cast<u16>(ref.value + 0.5));
        if (ref.landing != Reference::kPastEnd) require(xref.lineNumbers[ref.landing] >= ref.target);
        require(ref.missing == (ref.landing == Reference::kPastEnd || xref.lineNumbers[ref.landing] != ref.target));
    }
    std::string text = xrefText(xref);
    std::erase(text, '\n');
    checkText(text, false);
}

// The traced code of every area: its rows cover the bytes once, in order,
// never past their end; every path ended (the trace came back); the
// assembler source is plain text.
void checkFlow(const Program& program) {
    for (const CodeArea& area : codeAreas(program)) {
        const TracedCode traced = area.trace();
        std::size_t covered = 0;
        for (const CodeLine& line : traced.lines) {
            require(line.offset == covered && line.offset + line.size <= area.bytes.size());
            require(line.address == static_cast<u16>(area.origin + line.offset));
            require(line.kind == CodeLine::Kind::Label ? line.size == 0 : line.size >= 1);
            covered += line.size;
        }
        require(covered == area.bytes.size());
    }
    std::string source = asmSource(program);
    std::erase(source, '\n');
    std::erase(source, '\t');
    checkText(source, false);
}

// The instructions cover the bytes exactly, one to four bytes each, with
// a printable text; code REMs and USR calls stand inside the program, and
// every block of code a call finds starts at its target.
void checkMachineCode(const Program& program) {
    const std::vector<u8> image = memoryImage(program);
    std::size_t covered = 0;
    for (const Instruction& in : disassemble(image, program.prog)) {
        require(in.size >= 1 && in.size <= 4 && in.length > 0);
        require(in.address == static_cast<u16>(program.prog + covered));
        checkText(std::string(in.mnemonic()), false);
        covered += in.size;
    }
    require(covered == image.size());
    for (const CodeBlock& block : codeRems(program))
        require(block.begin < block.end && block.end <= program.basic.size());
    for (const UsrCall& call : usrCalls(program.basic, *program.dialect)) {
        require(call.at < program.basic.size() && (call.marker == 0 || program.basic[call.marker] == 0x0E));
        const std::optional<CodeBlock> block = blockAt(program, call.target);
        if (block) require(program.prog + block->begin == call.target && block->end <= image.size());
    }
    std::string text = disassemblyText(program);
    std::erase(text, '\n');
    checkText(text, false);
    checkFlow(program);
}

// The listing model with every aid, as the viewer and the web page read
// it: each place stands inside its line's text, each USR call's row inside
// the disassembly; each link of the page lies on one display line, inside
// its characters, and goes to an anchor the page has.
void checkModel(const Program& program, const DisplayFlags& flags, int width) {
    ListingModel model;
    model.build(program, flags, ListingModel::Aids{.places = true, .marks = true, .code = true});
    TextIndex text;
    text.build(model.decoded);
    for (const std::vector<Match>* spots : {&model.spots, &model.usrSpots})
        for (const Match& spot : *spots)
            require(spot.length == 0 || (spot.at.line < text.lines() &&
                                         spot.at.offset + spot.length <= text.line(spot.at.line).size()));
    for (const std::optional<std::size_t>& row : model.usrRows) require(!row || *row < model.code.rows.size());
    Listing listing;
    layOut(model.decoded, width, listing);
    const FormatPart part{.program = &program, .lines = &listing.list, .after = model.code.rows, .model = &model,
                          .layout = &listing};
    const HtmlLinks links = htmlLinks(part, 1);
    std::vector<std::string> ids(links.lineIds);
    ids.insert(ids.end(), links.afterIds.begin(), links.afterIds.end());
    for (const HtmlLink& link : links.links) {
        require(link.line < listing.list.size() && link.from < link.to);
        std::size_t chars = 0;
        for (const u8* p = listing.list[link.line]; *p != 0; ++p) chars += *p > 10;
        require(link.to <= chars && std::find(ids.begin(), ids.end(), link.target) != ids.end());
    }
}

void checkVariables(std::span<const u8> area) {
    for (const std::string& line : describeVariables(area)) checkText(line, false);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The first byte chooses the run: bits 0-2 the three display switches,
    // bit 3 the Spectrum's characters, bit 4 the audit marks, bits 5-6 the
    // width (80, 132, 1000 columns or no wrapping). The rest is the file.
    if (size == 0) return 0;
    const u8 choice = data[0];
    static constexpr int kWidths[] = {80, 132, 1000, LineBuilder::kNoWrap};
    const int width = kWidths[(choice >> 5) & 3];
    LoadedFile loaded = loadHoBetaBytes(std::span<const u8>(data + 1, size - 1));
    if (loaded.status != LoadStatus::Ok) return 0;
    require(loaded.program.title.size() <= 68);
    // The BASIC is told by the program's bytes, as when a file opens.
    if (looksLikeNextBasic(loaded.program.basic)) loaded.program.dialect = &nextBasic();

    DisplayFlags flags;
    flags.numbers = choice & 1;
    flags.codes = (choice >> 1) & 1;
    flags.comments = (choice >> 2) & 1;
    flags.spectrumChars = (choice >> 3) & 1;
    flags.audit = (choice >> 4) & 1;
    DecodedProgram decoded;
    Decoder decoder(loaded.program.basic, *loaded.program.dialect, flags, decoded);
    // The audit marks the digits of lying numbers as the viewer does.
    decoder.onNumber([&](const NumberSite&) {
        if (flags.audit) decoded.recolourLast(1, kHighlightMarker);
    });
    decoder.decodeBasic();
    Listing listing;
    layOut(decoded, width, listing);
    checkListing(listing, width, flags.spectrumChars);

    checkAudit(loaded.program.basic, *loaded.program.dialect);
    checkReferences(loaded.program.basic, *loaded.program.dialect);
    checkVariables(loaded.program.variables);
    checkMachineCode(loaded.program);
    checkModel(loaded.program, flags, width);
    if (choice & 0x80) checkVariables(loaded.program.basic);
    return 0;
}
