#include "export/output_format.h"

#include <algorithm>
#include <initializer_list>
#include <iterator>

#include "base/grouped.h"
#include "export/asm_source.h"
#include "export/export.h"
#include "export/html.h"
#include "export/html_links.h"
#include "export/print.h"
#include "export/zmakebas.h"
#include "picture/screen_picture.h"
#include "formats/hobeta.h"
#include "formats/plus3dos.h"
#include "formats/pzx.h"
#include "formats/tape.h"
#include "formats/tzx.h"
#include "sound/tape_signal.h"
#include "formats/zx81_write.h"

namespace {

// The text file F2 has always written: code page 437, CR LF.
Written textFile(const FormatInput& input) { return {exportText(*input.parts.front().lines), {}}; }

// The listing on standard output: UTF-8, LF, coloured when asked, with the
// lines before and after it.
Written textPrinted(const FormatInput& input) {
    const FormatPart& part = input.parts.front();
    Written out;
    for (const std::string& line : part.before) out.bytes += line + "\n";
    appendPrinted(*part.lines, input.colours, out.bytes);
    for (const std::string& line : part.after) out.bytes += line + "\n";
    return out;
}

Written asmText(const FormatInput& input) { return {asmSource(*input.parts.front().program), {}}; }

Written zmakebasText(const FormatInput& input) {
    const FormatPart& part = input.parts.front();
    ZmakebasText made = zmakebasProgram(*part.program, part.name);
    return {std::move(made.text), std::move(made.warnings)};
}

// The PNG of a SCREEN$'s bytes; nothing when they are none.
std::string screenPngOf(std::span<const u8> bytes, const picture::PngLook& look = {}) {
    const std::optional<picture::ScreenPicture> screen = picture::screenPictureOf(bytes);
    return screen ? picture::screenPng(*screen, look) : std::string();
}

// One section per program, where it stopped behind its heading, its
// links numbered by its place on the page; the page is named after its
// only program, or by the title given.
Written htmlDocument(const FormatInput& input) {
    std::vector<HtmlSection> sections;
    for (const FormatPart& part : input.parts) {
        std::string heading = part.heading;
        for (const std::string& line : part.before) heading += "  " + line;
        sections.push_back({std::move(heading), part.lines, part.after, screenPngOf(part.picture),
                            htmlLinks(part, sections.size() + 1)});
    }
    const std::string_view title = sections.size() == 1 ? std::string_view(sections[0].heading) : input.title;
    return {htmlPage(title, sections, *input.palette), {}};
}

Written pngPicture(const FormatInput& input) { return {screenPngOf(input.parts.front().picture, input.look), {}}; }

// A program format's file: the bytes `make` gives for the program.
template <std::vector<u8> (*make)(const Program&, std::string_view)>
Written programFile(const FormatInput& input) {
    const FormatPart& part = input.parts.front();
    const std::vector<u8> bytes = make(*part.program, part.name);
    return {std::string(bytes.begin(), bytes.end()), {}};
}

std::vector<u8> plus3dosFile(const Program& program, std::string_view) { return plus3FileOf(program).bytes; }
std::vector<u8> rawFile(const Program& program, std::string_view) { return savedBytes(program); }

std::vector<u8> zx81File(const Program& program, std::string_view) { return zx81FileOf(program); }

// The blocks a tape format writes: the whole tape given, else the
// program's header and data blocks as SAVE writes them.
std::vector<TapeBlock> blocksToWrite(const FormatInput& input) {
    if (!input.tape.empty()) return {input.tape.begin(), input.tape.end()};
    const FormatPart& part = input.parts.front();
    std::vector<TapeBlock> blocks;
    for (std::vector<u8>& bytes : tapeBlocksOfProgram(*part.program, part.name)) blocks.push_back(romBlock(std::move(bytes)));
    return blocks;
}

Written wavFile(const FormatInput& input) { return {wavOfTape(blocksToWrite(input), input.sound), {}}; }

template <std::vector<u8> (*make)(std::span<const TapeBlock>)>
Written tapeFile(const FormatInput& input) {
    const std::vector<u8> bytes = make(blocksToWrite(input));
    return {std::string(bytes.begin(), bytes.end()), {}};
}

bool isZx81(const Program& program) { return program.dialect->id == DialectId::Zx81; }

// A Spectrum's files and text hold no ZX81 program, and a .p file nothing else.
std::string spectrumOnly(const Program& program) {
    return isZx81(program) ? "a ZX81 program is written as a .p file (--format=p), or as raw bytes" : "";
}

// A file whose lengths have 16 bits holds at most 65,535 bytes of program
// and variables; longer ones would be stored with their lengths wrapped.
std::string tooLong(const Program& program, std::string_view file, std::size_t most = 0xFFFF) {
    const std::size_t saved = savedBytes(program).size();
    if (saved <= most) return {};
    return "the program and its variables take " + groupedNumber(saved) + " bytes; " + std::string(file) +
           " holds at most " + groupedNumber(most);
}

// The first reason of several, or empty.
std::string firstOf(std::initializer_list<std::string> reasons) {
    for (const std::string& reason : reasons)
        if (!reason.empty()) return reason;
    return {};
}

std::string tapRefusal(const Program& program) { return firstOf({spectrumOnly(program), tooLong(program, "a tape block")}); }

std::string hobetaRefusal(const Program& program) {
    // A TR-DOS file has at most 255 sectors, the autostart trailer in them.
    const bool trailer = autostartOf(program).has_value();
    return firstOf({spectrumOnly(program),
                    tooLong(program, "a TR-DOS file (255 sectors)", kHoBetaMostBytes - (trailer ? 4 : 0)),
                    trdosSectorsOf(program).error});
}

std::string plus3dosRefusal(const Program& program) {
    return firstOf({spectrumOnly(program), tooLong(program, "a +3DOS file"), plus3FileOf(program).error});
}

std::string rawRefusal(const Program& program) { return tooLong(program, "a Spectrum's or ZX81's memory"); }

std::string zx81Refusal(const Program& program) {
    if (!isZx81(program)) return "only a ZX81 program is written as a .p file";
    return zx81FileRefusal(program);
}

constexpr OutputFormat kFormats[] = {
    {.name = "text", .writes = Writes::Listing, .prompt = "Save file as:", .file = textFile, .printed = textPrinted,
     .help = "the listing, the default"},
    {.name = "zmakebas", .writes = Writes::Listing, .prompt = "Save zmakebas text as:", .file = zmakebasText,
     .headingMark = "# ", .refuses = spectrumOnly,
     .help = "text that zmakebas turns back into the program; what cannot go back is told on standard error"},
    {.name = "html", .writes = Writes::Listing, .prompt = "Save HTML page as:", .file = htmlDocument,
     .spectrumChars = true, .links = true, .onePage = true, .help = "one standalone web page in the palette's colours"},
    {.name = "asm", .writes = Writes::Listing, .prompt = "Save assembler source as:", .file = asmText,
     .headingMark = "; ", .help = "source that pasmo assembles back into the program and the CODE files it loads"},
    {.name = "tap", .writes = Writes::Program, .prompt = "Save tape as:", .file = programFile<tapOfProgram>,
     .refuses = tapRefusal},
    {.name = "tzx", .writes = Writes::Program, .prompt = "Save TZX tape as:", .file = tapeFile<tzxOfTape>,
     .wholeTape = true, .refuses = tapRefusal,
     .help = "a tape file: of FILE alone every block of the tape, turbo and recorded blocks as read"},
    {.name = "pzx", .writes = Writes::Program, .prompt = "Save PZX tape as:", .file = tapeFile<pzxOfTape>,
     .wholeTape = true, .refuses = tapRefusal, .help = "a tape file of pulses, as tzx"},
    {.name = "wav", .writes = Writes::Program, .prompt = "Save WAV sound as:", .file = wavFile, .wholeTape = true,
     .refuses = tapRefusal,
     .help = "the tape as sound for a real Spectrum: the program's header and data blocks, of FILE alone every "
             "block of the tape; 44.1 kHz, 16 bits (see --wav-bits)"},
    {.name = "hobeta", .writes = Writes::Program, .prompt = "Save HoBeta file as:", .file = programFile<hobetaOfProgram>,
     .refuses = hobetaRefusal},
    {.name = "plus3dos", .writes = Writes::Program, .prompt = "Save +3DOS file as:", .file = programFile<plus3dosFile>,
     .refuses = plus3dosRefusal},
    {.name = "p", .writes = Writes::Program, .prompt = "Save ZX81 program as:", .file = programFile<zx81File>,
     .refuses = zx81Refusal, .help = "a ZX81 program"},
    {.name = "raw", .writes = Writes::Program, .prompt = "Save program bytes as:", .file = programFile<rawFile>,
     .refuses = rawRefusal, .help = "its bytes alone"},
    {.name = "png", .writes = Writes::Picture, .prompt = "Save PNG picture as:", .file = pngPicture,
     .help = "the picture of a SCREEN$ file or entry, or of a snapshot's screen, 256x192"},
};

}  // namespace

std::span<const OutputFormat> outputFormats() { return kFormats; }

std::string refusalOf(const OutputFormat& format, const Program& program) {
    return format.refuses != nullptr ? format.refuses(program) : std::string();
}

const OutputFormat* findOutputFormat(std::string_view name) {
    const auto* found = std::find_if(std::begin(kFormats), std::end(kFormats),
                                     [name](const OutputFormat& f) { return f.name == name; });
    return found == std::end(kFormats) ? nullptr : found;
}

const OutputFormat& textFormat() { return kFormats[0]; }

std::string outputFormatNames() {
    std::string names;
    for (std::size_t i = 0; i < std::size(kFormats); ++i) {
        if (i > 0) names += i + 1 == std::size(kFormats) ? " or " : ", ";
        names += kFormats[i].name;
    }
    return names;
}

std::string outputFormatsHelp() {
    static constexpr std::pair<Writes, std::string_view> kKinds[] = {
        {Writes::Listing, "a listing"}, {Writes::Program, "the program itself"}, {Writes::Picture, "a picture"}};
    std::string text = "what --print writes:";
    for (const auto& [kind, what] : kKinds) {
        std::vector<std::string> names;
        for (const OutputFormat& f : kFormats)
            if (f.writes == kind)
                names.push_back(std::string(f.name) + (f.help.empty() ? "" : " (" + std::string(f.help) + ")"));
        text += std::string(kind == Writes::Listing ? " " : "; ") + std::string(what) + ": ";
        for (std::size_t i = 0; i < names.size(); ++i)
            text += (i == 0 ? "" : i + 1 == names.size() ? " or " : ", ") + names[i];
    }
    return text + "; the program and the picture go to a file or a pipe, not to a terminal; --save writes them too, "
                  "and F2 in the viewer";
}
