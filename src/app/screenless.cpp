#include "app/screenless.h"

#include <cerrno>
#include <cstring>

#include "analysis/disassembly_text.h"
#include "analysis/references.h"
#include "analysis/stop_state.h"
#include "analysis/xref_text.h"
#include "basic/audit.h"
#include "basic/linebuilder.h"
#include "basic/listing.h"
#include "basic/variables.h"
#include "app/exit_status.h"
#include "base/shown.h"
#include "base/split_lines.h"
#include "export/export.h"
#include "export/print.h"
#include "export/safe_write.h"
#include "export/zmakebas.h"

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

// The switches with the program's own BASIC.
DisplayFlags programFlags(const Program& program, DisplayFlags flags) {
    flags.dialect = program.dialect;
    return flags;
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

int saveProgram(const Program& program, const DisplayFlags& flags, int width, const std::string& path,
                TextOut& err) {
    Listing listing;
    listProgram(program.basic, programFlags(program, flags), width, listing);
    std::string error;
    if (exportListing(listing.list, path, program.file, error)) return kExitOk;
    err << "kelmot: can't save the listing to " << shownText(path) << ": " << error << '\n';
    return kExitFailure;
}

// --format=zmakebas: the text to standard output or the file, what
// cannot go back on standard error.
int printZmakebas(const Program& program, std::string_view name, const Options& options, const ProcessIo& io) {
    const ZmakebasText made = zmakebasProgram(program, name);
    for (const std::string& warning : made.warnings) io.err << "kelmot: " << warning << '\n';
    return writeFormatted(made.text, program.file, options, io);
}

// The listing as text, coloured when the output takes colour, with the
// variables behind it when asked for.
int printText(const Program& program, const ConfigBlock& config, const Options& options, const ProcessIo& io) {
    const Palette* colours = printsInColour(options.color, io) ? &config.palette : nullptr;
    PrintedListing printed;
    listPrinted(program, config.flags, options, printed);
    std::string text;
    for (const std::string& line : printed.before) text += line + "\n";
    appendPrinted(printed.listing.list, colours, text);
    for (const std::string& line : printed.after) text += line + "\n";
    return writeOrReport(text, io);
}

void listPrinted(const Program& program, const DisplayFlags& flags, const Options& options, PrintedListing& printed) {
    DisplayFlags shown = programFlags(program, flags);
    if (options.addresses) shown.addressesFrom = program.prog;
    if (program.stop) printed.before.push_back(stopHeading(*program.stop));
    listProgram(program.basic, shown, options.width.value_or(LineBuilder::kNoWrap), printed.listing);
    if (options.vars) printed.after = variablesSection(program.variables, program.variablesSavedWithoutMarker,
                                                      *program.dialect->variables);
    if (options.disassemble) {
        const std::vector<std::string> code = splitLines(disassemblyText(program));
        if (!code.empty()) printed.after.emplace_back();
        printed.after.insert(printed.after.end(), code.begin(), code.end());
    }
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
    if (options.format == PrintFormat::Zmakebas) return printZmakebas(program, name, options, io);
    int status = kExitOk;
    if (options.save)
        status = saveProgram(program, config.flags, options.width.value_or(kSaveWidth), *options.save, io.err);
    // --save alone prints nothing; with --print, or without either, the listing is printed.
    if (options.save && !options.print) return status;
    const int printed = printText(program, config, options, io);
    return printed != kExitOk ? printed : status;
}

}  // namespace app
