#include "app/screenless.h"

#include <cerrno>
#include <cstring>
#include <list>

#include "analysis/references.h"
#include "analysis/stop_state.h"
#include "analysis/xref_text.h"
#include "basic/audit.h"
#include "basic/linebuilder.h"
#include "basic/listing.h"
#include "basic/variables.h"
#include "app/exit_status.h"
#include "app/trouble.h"
#include "base/cp437.h"
#include "base/shown.h"
#include "export/export.h"
#include "export/print.h"
#include "export/safe_write.h"
#include "picture/picture_entry.h"

namespace app {

namespace {

// The width of the screen F2 saves from when --width is not given.
constexpr int kSaveWidth = 80;

}  // namespace

OutputWriter writerTo(int fd) {
    return [fd](std::string_view bytes) { return writeFully(fd, bytes); };
}

int writeOrReport(std::string_view text, const ProcessIo& io) {
    const int error = io.writeOut(text);
    if (error == 0) return kExitOk;
    if (error == EPIPE) return kExitBrokenPipe;
    io.err << "kelmot: can't write to standard output: " << std::strerror(error) << '\n';
    return kExitFailure;
}

bool printsInColour(ColorMode mode, const ProcessIo& io) {
    switch (mode) {
        case ColorMode::Always:
            return true;
        case ColorMode::Never:
            return false;
        case ColorMode::Auto:
            break;
    }
    return io.outIsTerminal && !io.noColor;
}

// Saves the listing of `program` to --save's file as F2 on a screen
// --width columns wide does, in a format with a printed form of its own
// (the text file).
int saveAsViewed(const Program& program, const DisplayFlags& flags, const Options& options, TextOut& err) {
    const OutputFormat& format = *options.format;
    const std::string& path = *options.save;
    Listing listing;
    listProgram(program.basic, *program.dialect, flags, options.width.value_or(kSaveWidth), listing);
    const FormatPart part{.program = &program, .lines = &listing.list};
    std::string error;
    if (saveFileBytes(format.file(FormatInput{.parts = {&part, 1}}).bytes, path, program.file, error)) return kExitOk;
    err << "kelmot: can't save the listing to " << shownText(path) << ": " << error << '\n';
    return kExitFailure;
}

// What a format writes, its warnings first on standard error, to --save's
// file or standard output.
int writeWritten(const Written& made, const FileIdentity& input, const Options& options, const ProcessIo& io) {
    for (const std::string& warning : made.warnings) io.err << "kelmot: " << warning << '\n';
    return writeFormatted(made.bytes, input, options, io);
}

// `program` as --format takes it: for a listing format its lines as
// --print lays them out (the Spectrum's characters drawn when the format
// draws them), kept in `printed`, with their model when the format links
// them.
FormatPart printedPart(const Program& program, std::string_view name, const DisplayFlags& flags,
                       const Options& options, PrintedListing& printed) {
    const OutputFormat& format = *options.format;
    FormatPart part{.program = &program, .name = name, .heading = cp437::toUtf8(program.title),
                    .picture = program.screen};
    if (format.writes != Writes::Listing) return part;
    DisplayFlags shown = flags;
    if (format.spectrumChars) shown.spectrumChars = true;
    listPrinted(program, shown, options, printed, format.links);
    part.lines = &printed.listing.list;
    part.before = printed.before;
    part.after = printed.after;
    if (format.links) {
        part.model = &printed.model;
        part.layout = &printed.listing;
        part.codeAt = printed.codeAt;
    }
    return part;
}

void listPrinted(const Program& program, const DisplayFlags& flags, const Options& options, PrintedListing& printed,
                 bool links) {
    DisplayFlags shown = flags;
    if (options.addresses) shown.addressesFrom = program.prog;
    if (program.stop) printed.before.push_back(stopHeading(*program.stop));
    printed.model.build(program, shown, ListingModel::Aids{.places = links, .code = options.disassemble});
    layOut(printed.model.decoded, options.width.value_or(LineBuilder::kNoWrap), printed.listing);
    if (options.vars) printed.after = variablesSection(program.variables, program.variablesSavedWithoutMarker,
                                                      *program.dialect->variables);
    const std::vector<std::string>& code = printed.model.code.rows;
    if (!code.empty()) printed.after.emplace_back();
    printed.codeAt = printed.after.size();
    printed.after.insert(printed.after.end(), code.begin(), code.end());
}

int writeFormatted(std::string_view bytes, const FileIdentity& input, const Options& options, const ProcessIo& io) {
    int status = kExitOk;
    if (options.save) {
        std::string error;
        if (!saveFileBytes(bytes, *options.save, input, error)) {
            io.err << "kelmot: can't save the listing to " << shownText(*options.save) << ": " << error << '\n';
            status = kExitFailure;
        }
        if (!options.print) return status;
    }
    const int printed = writeOrReport(bytes, io);
    return printed != kExitOk ? printed : status;
}

int runScreenless(const Program& program, const ConfigBlock& config, const Options& options,
                  const ProcessIo& io, std::string_view name) {
    if (!program.notice.empty()) io.err << "kelmot: " << program.notice << '\n';
    if (options.audit) {
        std::string text;
        for (const AuditEntry& entry : auditProgram(program.basic, *program.dialect)) text += auditLine(entry) + "\n";
        return writeOrReport(text, io);
    }
    if (options.xref) return writeOrReport(xrefText(collectReferences(program.basic, *program.dialect)), io);
    const OutputFormat& format = *options.format;
    if (const std::string refusal = refusalOf(format, program); !refusal.empty()) {
        io.err << "kelmot: --format=" << format.name << ": " << refusal << '\n';
        return kExitFailure;
    }
    PrintedListing printed;
    if (format.printed == nullptr) {
        const FormatPart part = printedPart(program, name, config.flags, options, printed);
        const FormatInput input{
            .parts = {&part, 1}, .title = part.heading, .palette = &config.palette, .sound = soundLook(options)};
        return writeWritten(format.file(input), program.file, options, io);
    }
    int status = kExitOk;
    if (options.save)
        status = saveAsViewed(program, config.flags, options, io.err);
    // --save alone prints nothing; with --print, or without either, the listing is printed.
    if (options.save && !options.print) return status;
    const FormatPart part = printedPart(program, name, config.flags, options, printed);
    const Palette* colours = printsInColour(options.color, io) ? &config.palette : nullptr;
    const FormatInput input{.parts = {&part, 1}, .title = part.heading, .palette = &config.palette, .colours = colours};
    const int shown = writeOrReport(format.printed(input).bytes, io);
    return shown != kExitOk ? shown : status;
}

WavLook soundLook(const Options& options) { return WavLook{.bits = options.wavBits}; }

bool writesWholeTape(const Catalogue& catalogue, const Options& options) {
    return options.format->wholeTape && !options.program && !catalogue.tape.empty() && !options.renumber &&
           !options.audit && !options.xref;
}

int runWholeTape(const Catalogue& catalogue, const FileIdentity& input, const Options& options, const ProcessIo& io,
                 const std::string& fileName) {
    const FormatInput whole{.tape = catalogue.tape, .sound = soundLook(options)};
    const int status = writeWritten(options.format->file(whole), input, options, io);
    if (status != kExitOk) return status;
    return reportMissingEntries(catalogue, fileName, io.err) ? kExitFailure : kExitOk;
}

int runOnePage(const Catalogue& catalogue, const std::vector<std::size_t>& chosen, const ConfigBlock& config,
               const Options& options, const ProcessIo& io) {
    const std::string fileName = shownPath(*options.file);
    const OutputFormat& format = *options.format;
    std::list<PrintedListing> listings;  // the parts point into these
    std::vector<FormatPart> parts;
    for (std::size_t entry : chosen) {
        FormatPart& part = parts.emplace_back(printedPart(*catalogue.program(entry), catalogue.entries[entry].name,
                                                          config.flags, options, listings.emplace_back()));
        if (chosen.size() > 1) part.heading = "#" + std::to_string(entry + 1) + "  " + part.heading;
    }
    // A tape's or disk's loading screen stands above its first program.
    if (const std::optional<std::size_t> screen = picture::loadingScreen(catalogue); screen && parts[0].picture.empty())
        parts[0].picture = catalogue.entries[*screen].code;
    const FormatInput input{.parts = parts, .title = fileName, .palette = &config.palette};
    return writeWritten(format.file(input), catalogue.program(chosen[0])->file, options, io);
}

}  // namespace app
