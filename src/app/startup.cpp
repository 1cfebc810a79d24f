#include "app/startup.h"

#include <cstring>
#include <exception>
#include <new>
#include <optional>
#include <vector>

#include "app/options.h"
#include "app/screenless.h"
#include "app/screenless_picture.h"
#include "app/usage.h"
#include "base/shown.h"
#include "config/palette.h"
#include "console/conio.h"
#include "app/choice.h"
#include "app/diff_mode.h"
#include "app/index_mode.h"
#include "app/progress.h"
#include "app/several_files.h"
#include "app/takes.h"
#include "app/trouble.h"
#include "app/in_place.h"
#include "app/mode.h"
#include "export/opened_file.h"
#include "formats/detect.h"
#include "formats/hobeta.h"
#include "picture/picture_entry.h"
#include "ui/catalogue.h"
#include "ui/credits.h"
#include "ui/listing_screen.h"
#include "ui/picture_screen.h"
#include "ui/run_loop.h"
#include "version.h"

using namespace conio;

namespace {

constexpr const char* kSelfExe = "/proc/self/exe";

void writeBanner(TextOut& out) {
    out << "\nKelmot,  v" << kVersion << '\n' << kCreditLine1 << '\n' << kCreditLine2 << '\n' << '\n';
    out << "Usage:\nKelmot <HoBeta file>\n" << '\n';
}

bool loadConfig(const char* argv0, ConfigBlock& config) {
    std::string path = configPathFor(argv0);
    if (readConfigBlock(path.c_str(), config)) return true;
    return path != kSelfExe && readConfigBlock(kSelfExe, config);
}

// Detaches the console on every way out of the viewer, exceptions included.
struct ConsoleSession {
    ~ConsoleSession() { detach(); }
};

// What the viewer opens on: the file opened, the entries chosen (the one
// opens directly, unless there are several or `inCatalogue`), the format
// F2 saves in.
struct ViewerStart {
    OpenedFile& opened;
    const std::vector<std::size_t>& chosen;
    const OutputFormat& saveFormat;
    bool inCatalogue;
};

int runViewer(const ViewerStart& start, const ConfigBlock& config, TextOut& out);

}  // namespace

std::string configPathFor(const char* argv0) {
    if (argv0 != nullptr && std::strchr(argv0, '/') != nullptr) return argv0;
    return kSelfExe;
}

namespace {

// Everything without a screen for the programs chosen: each printed after
// its heading when there are several. What a program lacks is said after
// it and ends the run with kExitFailure, the others still printed.
int runScreenlessAll(const Catalogue& catalogue, const std::vector<std::size_t>& chosen, const ConfigBlock& config,
                     const app::Options& options, const app::ProcessIo& io) {
    const std::string shown = shownPath(*options.file);
    bool trouble = false;
    const auto told = [&](std::size_t entry) {
        const std::string place = app::programPlace(catalogue, entry, shown);
        trouble = app::reportTrouble(*catalogue.program(entry), options, place, io.err) || trouble;
    };
    if (chosen.size() > 1 && options.writesFormatBytes()) {
        io.err << "kelmot: " << shownText(*options.file) << " holds several programs; name the one to write after the file\n";
        return kExitFailure;
    }
    if (chosen.size() > 1 && options.save) {
        io.err << "kelmot: " << shownText(*options.file)
               << " holds several programs; name the one to save after the file\n";
        return kExitFailure;
    }
    // The page holds every program, each in its section.
    if (options.format->onePage && options.report() == app::Options::Report::Listing) {
        const int status = app::runOnePage(catalogue, chosen, config, options, io);
        if (status != kExitOk) return status;
        for (std::size_t entry : chosen) told(entry);
        return trouble ? kExitFailure : kExitOk;
    }
    for (std::size_t entry : chosen) {
        // Behind "#", zmakebas passes over the heading.
        const std::string comment(options.format->headingMark);
        if (chosen.size() > 1)
            if (const int s = app::writeOrReport(comment + programHeading(catalogue, entry), io); s != kExitOk) return s;
        const int status =
            app::runScreenless(*catalogue.program(entry), config, options, io, catalogue.entries[entry].name);
        if (status != kExitOk) return status;
        told(entry);
    }
    return trouble ? kExitFailure : kExitOk;
}

int runOnConsole(const ViewerStart& start, const ConfigBlock& config, const DriverFactory& makeDriver,
                 const app::ProcessIo& io) {
    std::string why;
    std::unique_ptr<Driver> drv = makeDriver(why);
    if (!drv) {
        io.err << why << '\n';
        return kExitFailure;
    }
    attach(std::move(drv));
    try {
        ConsoleSession session;
        return runViewer(start, config, io.out);
    } catch (const std::bad_alloc&) {
        throw;  // said where every run ends, the terminal back as it was
    } catch (const std::exception& e) {
        // The session is over by now (the terminal is back as it was), so
        // the reason stays readable on the normal screen: say, a terminal
        // that curses cannot take on at the first frame.
        io.err << shownText(e.what()) << '\n';
        return kExitFailure;
    }
}

}  // namespace

namespace {

// What every mode gets: the command line understood, and the process around.
struct Start {
    const char* argv0;
    const app::Options& options;
    const app::ProcessIo& io;
    const DriverFactory& makeDriver;
};

// The configuration block, the command line's switches applied; nothing,
// with the message on `messages`, when it cannot be read.
std::optional<ConfigBlock> configFor(const Start& s, TextOut& messages) {
    ConfigBlock config;
    if (!loadConfig(s.argv0, config)) {
        messages << "Can't open cfg file " << shownText(s.argv0 ? s.argv0 : "") << '\n';
        return std::nullopt;
    }
    config.flags = s.options.appliedTo(config.flags);
    return config;
}

int runHelp(const Start& s) { return app::writeOrReport(app::helpText(), s.io); }

int runVersion(const Start& s) { return app::writeOrReport(app::versionLine(), s.io); }

int runIndex(const Start& s) { return app::runIndexMode(s.options, s.io); }

int runSeveral(const Start& s) {
    if (const std::string refused = app::severalFilesRefusal(s.options, s.io.outIsTerminal); !refused.empty()) {
        s.io.err << refused << '\n';
        return kExitUsage;
    }
    const std::optional<ConfigBlock> config = configFor(s, s.io.err);
    return config ? app::runSeveralFiles(*config, s.options, s.io) : kExitFailure;
}

int runDiffMode(const Start& s) {
    const std::optional<ConfigBlock> config = configFor(s, s.io.err);
    return config ? app::runDiff(*config, s.options, s.io) : kExitUsage;
}

// One FILE opened for a mode: the file, the configuration, where the
// mode's messages go (the viewer's to standard output, before the screen
// is taken; the others' to standard error) and the file as they name it.
struct OneFile {
    const Start& start;
    OpenedFile& opened;
    const ConfigBlock& config;
    TextOut& messages;
    std::string shown;
};

// --renumber on the programs chosen. What it could not move is said on
// standard error, or counted on the viewer's first notice.
int renumberChosen(const OneFile& f, const std::vector<std::size_t>& chosen, bool onScreen) {
    Catalogue& catalogue = f.opened.catalogue;
    for (const std::size_t entry : chosen) {
        Program& program = catalogue.entries[entry].program;
        std::vector<std::string> warnings;
        const std::string place = app::programPlace(catalogue, entry, f.shown);
        if (const std::string error = renumber(program, *f.start.options.renumber, warnings); !error.empty()) {
            f.messages << "kelmot: can't renumber " << place << ": " << error << '\n';
            return kExitFailure;
        }
        if (!onScreen)
            for (const std::string& warning : warnings) f.start.io.err << "kelmot: " << place << ": " << warning << '\n';
        else if (!warnings.empty() && program.notice.empty())
            program.notice = "Renumbered; " + std::to_string(warnings.size()) +
                             (warnings.size() == 1 ? " reference" : " references") +
                             " to check: kelmot --renumber --print FILE names them";
    }
    return kExitOk;
}

// The programs PROGRAM names (every one without it), renumbered when
// asked; nothing, the message said, when there are none or renumbering
// failed.
std::optional<std::vector<std::size_t>> chosenPrograms(const OneFile& f, bool onScreen) {
    const Choice choice = chooseProgram(f.opened.catalogue, f.start.options.program, f.shown);
    if (!choice.error.empty()) {
        f.messages << choice.error << '\n';
        return std::nullopt;
    }
    if (f.start.options.renumber && renumberChosen(f, choice.entries, onScreen) != kExitOk) return std::nullopt;
    return choice.entries;
}

int runList(const OneFile& f) {
    const int status = app::writeOrReport(formatCatalogue(f.opened.catalogue), f.start.io);
    if (status != kExitOk) return status;
    return app::reportMissingEntries(f.opened.catalogue, f.shown, f.start.io.err) ? kExitFailure : kExitOk;
}

int runPictureMode(const OneFile& f) { return app::runPicture(f.opened.catalogue, f.start.options, f.start.io, f.shown); }

int runInPlace(const OneFile& f) {
    const std::optional<std::vector<std::size_t>> chosen = chosenPrograms(f, false);
    return chosen ? app::writeInPlace(f.opened, *chosen, f.start.io) : kExitFailure;
}

int runPrint(const OneFile& f) {
    // A tape given alone to a format of whole tapes: all its blocks.
    if (app::writesWholeTape(f.opened.catalogue, f.start.options))
        return app::runWholeTape(f.opened.catalogue, f.opened.identity, f.start.options, f.start.io, f.shown);
    const std::optional<std::vector<std::size_t>> chosen = chosenPrograms(f, false);
    return chosen ? runScreenlessAll(f.opened.catalogue, *chosen, f.config, f.start.options, f.start.io) : kExitFailure;
}

int runView(const OneFile& f) {
    const app::Options& options = f.start.options;
    const Catalogue& catalogue = f.opened.catalogue;
    // No program, but a picture to look at: named, it opens; else the
    // catalogue opens on it, unless it is all the file holds.
    bool inCatalogue = false;
    std::optional<std::vector<std::size_t>> chosen;
    const std::optional<std::size_t> picture = picture::chosenPicture(catalogue, options.program);
    if (picture && picture::isPictureEntry(catalogue.entries[*picture]) &&
        !chooseProgram(catalogue, options.program, f.shown).error.empty()) {
        chosen = std::vector<std::size_t>{*picture};
        inCatalogue = !options.program && catalogue.entries.size() > 1;
    } else {
        chosen = chosenPrograms(f, true);
    }
    if (!chosen) return kExitFailure;
    // The viewer saves listings; a picture's PNG is made with --save.
    const OutputFormat& saveFormat = options.format->writes == Writes::Picture ? textFormat() : *options.format;
    return runOnConsole(ViewerStart{f.opened, *chosen, saveFormat, inCatalogue}, f.config, f.start.makeDriver, f.start.io);
}

// The modes of one FILE (or the takes of one tape): it is opened (--prog
// applied to every program) before the mode's function gets it. What a
// recording's signal did not give whole is told first, off the screen, and
// ends the mode with a failure.
int runOnOneFile(const Start& s, int (*mode)(const OneFile&), bool onScreen) {
    TextOut& messages = onScreen ? s.io.out : s.io.err;
    const std::string shown = shownPath(*s.options.file);
    std::string error;
    const OpenOptions how{.force = s.options.force, .basic = s.options.basic, .progress = app::terminalProgress(shown)};
    std::optional<OpenedFile> opened =
        s.options.takes ? openTakesFile(s.options.takePaths, how, error) : openFile(*s.options.file, how, error);
    if (!opened) {
        messages << error << '\n';
        return kExitFailure;
    }
    const std::optional<ConfigBlock> config = configFor(s, messages);
    if (!config) return kExitFailure;
    if (s.options.prog)
        for (CatalogueEntry& entry : opened->catalogue.entries) entry.program.prog = static_cast<u16>(*s.options.prog);
    const bool damaged = !onScreen && app::reportSignalDamage(opened->catalogue, shown, s.io.err);
    if (!onScreen) app::reportTakes(opened->catalogue, shown, s.options.takes, s.io.err);
    const int status = mode(OneFile{s, *opened, *config, messages, shown});
    return status == kExitOk && damaged ? kExitFailure : status;
}

// Each mode's function.
int runMode(app::Mode mode, const Start& s) {
    using app::Mode;
    switch (mode) {
        case Mode::Help: return runHelp(s);
        case Mode::Version: return runVersion(s);
        case Mode::Index: return runIndex(s);
        case Mode::Diff: return runDiffMode(s);
        case Mode::SeveralFiles: return runSeveral(s);
        case Mode::List: return runOnOneFile(s, runList, false);
        case Mode::InPlace: return runOnOneFile(s, runInPlace, false);
        case Mode::Picture: return runOnOneFile(s, runPictureMode, false);
        case Mode::Print: return runOnOneFile(s, runPrint, false);
        case Mode::View: return runOnOneFile(s, runView, true);
    }
    return kExitFailure;
}

int runCommandLine(int argc, char** argv, const DriverFactory& makeDriver, const app::ProcessIo& io);

}  // namespace

int kelmotMain(int argc, char** argv, const DriverFactory& makeDriver, const app::ProcessIo& io) {
    try {
        return runCommandLine(argc, argv, makeDriver, io);
    } catch (const std::bad_alloc&) {
        // Whatever was being read or shown, the memory it needs is not there.
        io.err << "kelmot: out of memory\n";
        return kExitFailure;
    }
}

namespace {

int runCommandLine(int argc, char** argv, const DriverFactory& makeDriver, const app::ProcessIo& io) {
    if (argc < 2) {
        writeBanner(io.out);
        return kExitUsage;
    }
    const app::ParseResult parsed = app::parseOptions(argc, argv);
    if (!parsed.ok()) {
        io.err << parsed.error << '\n';
        return kExitUsage;
    }
    app::Options options = parsed.options;
    app::settleTakes(options);
    if (const std::string refused = app::usageRefusal(options, io.outIsTerminal); !refused.empty()) {
        io.err << refused << '\n';
        return kExitUsage;
    }
    return runMode(app::modeOf(options, io.outIsTerminal), Start{argv[0], options, io, makeDriver});
}

}  // namespace

namespace {

// The console is attached: checks its size, then shows the program (or the
// catalogue to pick programs from) until the user quits.
int runViewer(const ViewerStart& start, const ConfigBlock& config, TextOut& out) {
    OpenedFile& opened = start.opened;
    const std::vector<std::size_t>& chosen = start.chosen;
    const OutputFormat& saveFormat = start.saveFormat;
    const bool inCatalogue = start.inCatalogue;
    const Catalogue& catalogue = opened.catalogue;
    const std::string fileName = shownPath(opened.path);
    text_info textInfo;
    gettextinfo(&textInfo);
    if (textInfo.screenwidth < ui::kMinCols || textInfo.screenheight < ui::kMinRows) {
        // Nothing has been shown yet, so the message goes to the normal
        // screen, where it stays readable after the program has ended.
        out << "Unsupported videomode\n";
        return kExitFailure;
    }
    std::unique_ptr<ui::Screen> first;
    const CatalogueEntry& entry = catalogue.entries[chosen[0]];
    if (chosen.size() == 1 && inCatalogue)
        first = std::make_unique<ui::CatalogueScreen>(opened, fileName, chosen[0], config, saveFormat);
    else if (chosen.size() == 1 && picture::isPictureEntry(entry))
        first = std::make_unique<ui::PictureScreen>(picture::pictureBytes(entry), unpaddedName(entry), config.palette);
    else if (chosen.size() == 1)
        first = std::make_unique<ui::ListingScreen>(*catalogue.program(chosen[0]), config,
                                                    ui::listingFileFor(opened, chosen[0], saveFormat));
    else
        first = std::make_unique<ui::CatalogueScreen>(opened, fileName, chosen[0], config, saveFormat);
    return ui::run(std::move(first));
}

}  // namespace
