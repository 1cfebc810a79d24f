#include "app/several_files.h"

#include "app/choice.h"
#include "app/exit_status.h"
#include "app/find_text.h"
#include "app/input_files.h"
#include "app/progress.h"
#include "app/trouble.h"
#include "formats/detect.h"
#include "formats/screen_file.h"

namespace app {

namespace {

// What --find gives for one file: its lines, and whether any matched.
struct FileOutcome {
    std::string text;
    bool matched = false;
    bool trouble = false;  // a program's data missing or cut short
};

}  // namespace

bool readsSeveralFiles(const Options& options) {
    // The viewer, and a plain start into a pipe, keep reading FILE [PROGRAM].
    if (options.takes) return false;  // several files, one tape
    if (options.find || options.recursive) return true;
    if (!options.asksToPrint()) return false;
    if (options.paths.size() > 2) return true;
    if (options.paths.size() == 2 && pathExists(options.paths[1])) return true;
    return options.paths.size() == 1 && isDirectory(options.paths[0]);
}

std::string severalFilesRefusal(const Options& options, bool outIsTerminal) {
    if (options.save) return "kelmot: --save takes one FILE; see 'kelmot --help'";
    // A page is made of one file's programs; several files would come out
    // as plain text under an HTML name.
    if (options.format->onePage && !options.find && !options.list)
        return "kelmot: --format=" + std::string(options.format->name) + " makes the page of one FILE; see 'kelmot --help'";
    if (options.format->writes == Writes::Picture && !options.find && !options.list)
        return "kelmot: --format=" + std::string(options.format->name) + " makes the picture of one FILE; see 'kelmot --help'";
    if (options.renumber && !options.find && !options.list)
        return "kelmot: --renumber takes one FILE; see 'kelmot --help'";
    if (options.writesFormatBytes() && !options.find && !options.list)
        return "kelmot: --format=" + std::string(options.format->name) + " writes one program of one FILE; see 'kelmot --help'";
    if (outIsTerminal && !options.asksToPrint() && !options.find)
        return "kelmot: directories are printed (--print), listed (--list) or searched (--find), not viewed; "
               "see 'kelmot --help'";
    return {};
}

namespace {

// One run over the files: what each gives, and what was seen so far.
class Run {
public:
    Run(const ConfigBlock& config, const Options& options, const ProcessIo& io, const LineFinder& finder)
        : config_(config), options_(options), io_(io), finder_(finder),
          colours_(printsInColour(options.color, io) ? &config.palette : nullptr),
          // Under -r every file is named, even the only one found.
          headed_(options.recursive || options.paths.size() > 1) {}

    // Reads and prints one file; anything but 0 ends the run with that status.
    int file(const InputFile& file) {
        if (!file.error.empty()) {
            io_.err << "kelmot: " << file.error << '\n';
            failed_ = true;
            return kExitOk;
        }
        const OpenOptions how{.force = options_.force, .progress = terminalProgress(shownPath(file.path))};
        OpenResult opened = openContainerAt(file.dirFd, file.name, file.path, how);
        if (!opened.catalogue) {
            // Found in a directory, what is no Spectrum file, or one without
            // BASIC, is passed over.
            if (file.named || !(opened.foreign || opened.holdsNoBasic)) {
                io_.err << opened.error << opened.forceHint << '\n';
                failed_ = true;
            }
            return kExitOk;
        }
        // A picture found in a directory holds no program to print or find.
        if (!file.named && opened.catalogue->kind == InputKind::ScreenFile) return kExitOk;
        // As grep, --find's status tells of matches only.
        if (reportSignalDamage(*opened.catalogue, shownPath(file.path), io_.err) && !options_.find) failed_ = true;
        const int status = show(*opened.catalogue, shownPath(file.path));
        // As grep: under --find any trouble, a failed write too, is 2.
        return options_.find && status == kExitFailure ? kExitUsage : status;
    }

    int status() const {
        if (options_.find) return failed_ ? kExitUsage : matched_ ? kExitOk : kExitFailure;
        return failed_ ? kExitFailure : kExitOk;
    }

private:
    const ConfigBlock& config_;
    const Options& options_;
    const ProcessIo& io_;
    const LineFinder& finder_;
    const Palette* colours_;
    bool headed_;
    bool failed_ = false, matched_ = false;

    int show(const Catalogue& catalogue, const std::string& shown) {
        if (options_.find) {
            const FileOutcome found = findInFile(catalogue, shown);
            matched_ = matched_ || found.matched;
            failed_ = failed_ || found.trouble;
            return writeOrReport(found.text, io_);
        }
        if (options_.list) {
            const int status =
                writeOrReport((headed_ ? "== " + shown + " ==\n" : "") + formatCatalogue(catalogue), io_);
            if (status == kExitOk && reportMissingEntries(catalogue, shown, io_.err)) failed_ = true;
            return status;
        }
        return printPrograms(catalogue, shown);
    }

    // --print and its kin for the programs chosen in the file, each after
    // a heading that names the file when several files are read.
    int printPrograms(const Catalogue& catalogue, const std::string& shown) {
        const Choice choice = chooseProgram(catalogue, std::nullopt, shown);
        if (!choice.error.empty()) {
            io_.err << choice.error << '\n';
            failed_ = true;
            return kExitOk;
        }
        const std::string comment(options_.format->headingMark);
        for (const std::size_t entry : choice.entries) {
            if (headed_ || choice.entries.size() > 1) {
                const std::string heading = programHeading(catalogue, entry);
                const std::string named = headed_ ? "== " + shown + ": " + heading.substr(3) : heading;
                if (const int s = writeOrReport(comment + named, io_); s != kExitOk) return s;
            }
            const Program& program = *catalogue.program(entry);
            const int status = runScreenless(program, config_, options_, io_, catalogue.entries[entry].name);
            if (status != kExitOk) return status;
            if (reportTrouble(program, options_, programPlace(catalogue, entry, shown), io_.err)) failed_ = true;
        }
        return kExitOk;
    }

    // The lines of every BASIC program in the file, deleted ones too, that
    // the finder matches (or their counts).
    FileOutcome findInFile(const Catalogue& catalogue, const std::string& shown) const {
        FileOutcome outcome;
        for (std::size_t i = 0; i < catalogue.entries.size(); ++i) {
            const CatalogueEntry& entry = catalogue.entries[i];
            if (!entry.isBasic) continue;
            // A program read only in part is searched as far as it goes.
            if (reportMissing(entry.program.missing, programPlace(catalogue, i, shown), io_.err)) outcome.trouble = true;
            const std::string member = entry.member.empty() ? "" : entry.member + ":";
            const std::string label = catalogue.kind == InputKind::HoBeta ? shown : shown + ":" + member + unpaddedName(entry);
            const std::vector<FoundLine> lines = finder_.find(entry.program, config_.flags, colours_);
            outcome.matched = outcome.matched || !lines.empty();
            if (options_.count) outcome.text += label + ":" + std::to_string(lines.size()) + "\n";
            else
                for (const FoundLine& line : lines)
                    outcome.text += label + ":" + std::to_string(line.basicLine) + ": " + line.text + "\n";
        }
        return outcome;
    }
};

}  // namespace

int runSeveralFiles(const ConfigBlock& config, const Options& options, const ProcessIo& io) {
    const LineFinder finder(options.find.value_or(""), options.regex);
    if (!finder.error().empty()) {
        io.err << finder.error() << '\n';
        return kExitUsage;
    }
    Run run(config, options, io, finder);
    const int stopped = forEachInputFile(options.paths, options.recursive,
                                         [&run](const InputFile& file) { return run.file(file); });
    return stopped != kExitOk ? stopped : run.status();
}

}  // namespace app
