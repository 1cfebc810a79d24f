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
#include "app/several_files.h"
#include "app/trouble.h"
#include "app/in_place.h"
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

// Opens `file` (any container) and reads the configuration block; on
// failure writes the message to `messages` and returns nothing.
std::optional<OpenedFile> loadInputs(const char* argv0, const app::Options& options, TextOut& messages,
                                     ConfigBlock& config) {
    std::string error;
    std::optional<OpenedFile> opened =
        openFile(*options.file, OpenOptions{.force = options.force, .basic = options.basic}, error);
    if (!opened) {
        messages << error << '\n';
        return std::nullopt;
    }
    if (!loadConfig(argv0, config)) {
        messages << "Can't open cfg file " << shownText(argv0 ? argv0 : "") << '\n';
        return std::nullopt;
    }
    return opened;
}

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
    if (chosen.size() > 1 && options.format->isBinary() && !options.audit && !options.xref) {
        io.err << "kelmot: " << shownText(*options.file) << " holds several programs; name the one to write after the file\n";
        return kExitFailure;
    }
    if (chosen.size() > 1 && options.save) {
        io.err << "kelmot: " << shownText(*options.file)
               << " holds several programs; name the one to save after the file\n";
        return kExitFailure;
    }
    // The page holds every program, each in its section.
    if (options.format->onePage && !options.audit && !options.xref) {
        const int status = app::runOnePage(catalogue, chosen, config, options, io, shown);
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

int runSeveral(const char* argv0, const app::Options& options, const app::ProcessIo& io) {
    if (const std::string refused = app::severalFilesRefusal(options, io.outIsTerminal); !refused.empty()) {
        io.err << refused << '\n';
        return kExitUsage;
    }
    ConfigBlock config;
    if (!loadConfig(argv0, config)) {
        io.err << "Can't open cfg file " << shownText(argv0 ? argv0 : "") << '\n';
        return kExitFailure;
    }
    config.flags = options.appliedTo(config.flags);
    return app::runSeveralFiles(config, options, io);
}

}  // namespace

namespace {

int runDiffMode(const char* argv0, const app::Options& options, const app::ProcessIo& io) {
    ConfigBlock config;
    if (!loadConfig(argv0, config)) {
        io.err << "Can't open cfg file " << shownText(argv0 ? argv0 : "") << '\n';
        return kExitUsage;
    }
    config.flags = options.appliedTo(config.flags);
    return app::runDiff(config, options, io);
}

// --renumber on the programs chosen. What it could not move is said on
// standard error, or counted on the viewer's first notice.
int renumberChosen(Catalogue& catalogue, const std::vector<std::size_t>& chosen, RenumberSteps steps,
                   const std::string& fileName, bool onScreen, const app::ProcessIo& io) {
    for (const std::size_t entry : chosen) {
        Program& program = catalogue.entries[entry].program;
        std::vector<std::string> warnings;
        if (const std::string error = renumber(program, steps, warnings); !error.empty()) {
            (onScreen ? io.out : io.err) << "kelmot: can't renumber " << app::programPlace(catalogue, entry, fileName)
                                         << ": " << error << '\n';
            return kExitFailure;
        }
        if (!onScreen)
            for (const std::string& warning : warnings)
                io.err << "kelmot: " << app::programPlace(catalogue, entry, fileName) << ": " << warning << '\n';
        else if (!warnings.empty() && program.notice.empty())
            program.notice = "Renumbered; " + std::to_string(warnings.size()) +
                             (warnings.size() == 1 ? " reference" : " references") +
                             " to check: kelmot --renumber --print FILE names them";
    }
    return kExitOk;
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
    const app::Options& options = parsed.options;
    if (options.help) return app::writeOrReport(app::helpText(), io);
    if (options.version) return app::writeOrReport(app::versionLine(), io);
    if (!options.file) {
        io.err << "kelmot: no file named; see 'kelmot --help'\n";
        return kExitUsage;
    }

    if ((options.regex || options.count) && !options.find) {
        io.err << "kelmot: --regex and --count go with --find; see 'kelmot --help'\n";
        return kExitUsage;
    }
    if (options.print && io.outIsTerminal && options.format->isBinary() && !options.list && !options.audit &&
        !options.xref && !options.find) {
        io.err << "kelmot: --format=" << options.format->name
               << " writes bytes, not text for a terminal; send --print to a file or a pipe, or use --save\n";
        return kExitUsage;
    }
    if (const std::string refused = app::inPlaceRefusal(options); !refused.empty()) {
        io.err << refused << '\n';
        return kExitUsage;
    }
    if (options.diff) return runDiffMode(argv[0], options, io);
    if (app::readsSeveralFiles(options)) return runSeveral(argv[0], options, io);

    // Like git and bat: a listing that goes to a pipe or a file is printed.
    const bool onScreen = io.outIsTerminal && !options.print && !options.save && !options.list && !options.audit &&
                          !options.xref && !options.inPlace;
    ConfigBlock config;
    std::optional<OpenedFile> opened = loadInputs(argv[0], options, onScreen ? io.out : io.err, config);
    if (!opened) return kExitFailure;
    Catalogue* const catalogue = &opened->catalogue;
    if (options.prog)
        for (CatalogueEntry& entry : catalogue->entries) entry.program.prog = static_cast<u16>(*options.prog);
    const std::string fileName = shownPath(*options.file);
    if (options.list) {
        const int status = app::writeOrReport(formatCatalogue(*catalogue), io);
        if (status != kExitOk) return status;
        return app::reportMissingEntries(*catalogue, fileName, io.err) ? kExitFailure : kExitOk;
    }
    if (options.format->writes == Writes::Picture && !onScreen) return app::runPicture(*catalogue, options, io, fileName);
    if (!onScreen && app::writesWholeTape(*catalogue, options))
        return app::runWholeTape(*catalogue, opened->identity, options, io, fileName);
    Choice choice = chooseProgram(*catalogue, options.program, fileName);
    // No program, but a picture to look at: named, it opens; else the
    // catalogue opens on it, unless it is all the file holds.
    bool inCatalogue = false;
    if (const std::optional<std::size_t> shown = picture::chosenPicture(*catalogue, options.program);
        !choice.error.empty() && onScreen && shown && picture::isPictureEntry(catalogue->entries[*shown])) {
        choice = Choice{{*shown}, {}};
        inCatalogue = !options.program && catalogue->entries.size() > 1;
    }
    if (!choice.error.empty()) {
        (onScreen ? io.out : io.err) << choice.error << '\n';
        return kExitFailure;
    }
    if (options.renumber)
        if (const int s = renumberChosen(*catalogue, choice.entries, *options.renumber, fileName, onScreen, io);
            s != kExitOk)
            return s;
    if (options.inPlace) return app::writeInPlace(*opened, choice.entries, io);
    config.flags = options.appliedTo(config.flags);
    if (!onScreen) return runScreenlessAll(*catalogue, choice.entries, config, options, io);
    // The viewer saves listings; a picture's PNG is made with --save.
    const OutputFormat& saveFormat = options.format->writes == Writes::Picture ? textFormat() : *options.format;
    return runOnConsole(ViewerStart{*opened, choice.entries, saveFormat, inCatalogue}, config, makeDriver, io);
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
                                                    saveAsFor(opened, chosen[0], saveFormat));
    else
        first = std::make_unique<ui::CatalogueScreen>(opened, fileName, chosen[0], config, saveFormat);
    return ui::run(std::move(first));
}

}  // namespace
