#include "app/several_files.h"

#include "app/choice.h"
#include "app/exit_status.h"
#include "app/find_text.h"
#include "app/input_files.h"
#include "formats/detect.h"

namespace app {

namespace {

// What --find gives for one file: its lines, and whether any matched.
struct FileOutcome {
    std::string text;
    bool matched = false;
};

std::string trimmed(std::string name) {
    while (!name.empty() && name.back() == ' ') name.pop_back();
    return name;
}

// --print and its kin for the programs chosen in the file, each after a
// heading that names the file when several files are read.
int printPrograms(const Catalogue& catalogue, const std::string& shown, bool headed, const ConfigBlock& config,
                  const Options& options, const ProcessIo& io, bool& failed) {
    const Choice choice = chooseProgram(catalogue, std::nullopt, shown);
    if (!choice.error.empty()) {
        io.err << choice.error << '\n';
        failed = true;
        return kExitOk;
    }
    const std::string comment = options.format == PrintFormat::Zmakebas ? "# " : "";
    for (const std::size_t entry : choice.entries) {
        if (headed || choice.entries.size() > 1) {
            const std::string heading = programHeading(catalogue, entry);
            const std::string named = headed ? "== " + shown + ": " + heading.substr(3) : heading;
            if (const int s = writeOrReport(comment + named, io); s != kExitOk) return s;
        }
        const int status = runScreenless(*catalogue.program(entry), config, options, io, catalogue.entries[entry].name);
        if (status != kExitOk) return status;
    }
    return kExitOk;
}

// The lines of every BASIC program in the file, deleted ones too, that
// the finder matches (or their counts).
FileOutcome findInFile(const Catalogue& catalogue, const std::string& shown, const LineFinder& finder,
                       const ConfigBlock& config, const Options& options, const Palette* colours) {
    FileOutcome outcome;
    for (const CatalogueEntry& entry : catalogue.entries) {
        if (!entry.isBasic) continue;
        const std::string member = entry.member.empty() ? "" : entry.member + ":";
        const std::string label = catalogue.format == "HoBeta" ? shown : shown + ":" + member + trimmed(entry.name);
        const std::vector<FoundLine> lines = finder.find(entry.program, config.flags, colours);
        outcome.matched = outcome.matched || !lines.empty();
        if (options.count) outcome.text += label + ":" + std::to_string(lines.size()) + "\n";
        else
            for (const FoundLine& line : lines)
                outcome.text += label + ":" + std::to_string(line.basicLine) + ": " + line.text + "\n";
    }
    return outcome;
}

}  // namespace

bool readsSeveralFiles(const Options& options) {
    // The viewer, and a plain start into a pipe, keep reading FILE [PROGRAM].
    const bool printing = options.print || options.list || options.audit || options.xref;
    if (options.find || options.recursive) return true;
    if (!printing) return false;
    if (options.paths.size() > 2) return true;
    if (options.paths.size() == 2 && pathExists(options.paths[1])) return true;
    return options.paths.size() == 1 && isDirectory(options.paths[0]);
}

std::string severalFilesRefusal(const Options& options, bool outIsTerminal) {
    if (options.save) return "kelmot: --save takes one FILE; see 'kelmot --help'";
    const bool printing = options.print || options.list || options.find || options.audit || options.xref;
    if (outIsTerminal && !printing)
        return "kelmot: directories are printed (--print), listed (--list) or searched (--find), not viewed; "
               "see 'kelmot --help'";
    return {};
}

int runSeveralFiles(const ConfigBlock& config, const Options& options, const ProcessIo& io) {
    const LineFinder finder(options.find.value_or(""), options.regex);
    if (!finder.error().empty()) {
        io.err << finder.error() << '\n';
        return kExitUsage;
    }
    const Palette* colours = printsInColour(options.color, io) ? &config.palette : nullptr;
    const std::vector<InputFile> files = inputFiles(options.paths, options.recursive);
    const bool headed = files.size() > 1;
    bool failed = false, matched = false;
    for (const InputFile& file : files) {
        if (!file.error.empty()) {
            io.err << "kelmot: " << file.error << '\n';
            failed = true;
            continue;
        }
        OpenResult opened = openContainer(file.path, OpenOptions{.force = options.force});
        if (!opened.catalogue) {
            if (file.named || !opened.foreign) {
                io.err << opened.error << '\n';
                failed = true;
            }
            continue;
        }
        const std::string shown = shownPath(file.path);
        int status = kExitOk;
        if (options.find) {
            const FileOutcome found = findInFile(*opened.catalogue, shown, finder, config, options, colours);
            matched = matched || found.matched;
            status = writeOrReport(found.text, io);
        } else if (options.list) {
            status = writeOrReport((headed ? "== " + shown + " ==\n" : "") + formatCatalogue(*opened.catalogue), io);
        } else {
            status = printPrograms(*opened.catalogue, shown, headed, config, options, io, failed);
        }
        if (status != kExitOk) return status;
    }
    if (options.find) return failed ? kExitUsage : matched ? kExitOk : kExitFailure;
    return failed ? kExitFailure : kExitOk;
}

}  // namespace app
