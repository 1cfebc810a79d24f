#include "ui/startup.h"

#include <cstring>
#include <ostream>

#include "cli/options.h"
#include "cli/usage.h"
#include "cli/shown.h"
#include "config/palette.h"
#include "console/conio.h"
#include "console/quit_request.h"
#include "formats/hobeta.h"
#include "ui/commandloop.h"
#include "ui/credits.h"
#include "ui/view.h"
#include "ui/viewer.h"
#include "version.h"

using namespace conio;

namespace {

constexpr const char* kSelfExe = "/proc/self/exe";

void writeBanner(std::ostream& out) {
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

int runViewer(const Program& program, const ConfigBlock& config, std::ostream& out);

}  // namespace

std::string configPathFor(const char* argv0) {
    if (argv0 != nullptr && std::strchr(argv0, '/') != nullptr) return argv0;
    return kSelfExe;
}

namespace {

// Loads `file` and the configuration block; on failure writes the message
// to `messages` and returns false.
bool loadInputs(const char* argv0, const std::string& file, std::ostream& messages, LoadedFile& loaded,
                ConfigBlock& config) {
    loaded = loadHoBeta(file.c_str());
    switch (loaded.status) {
        case LoadStatus::CantOpen:
            messages << "Can't open file " << cli::shownText(file) << '\n';
            return false;
        case LoadStatus::NotHoBeta:
            messages << cli::shownText(file) << " isn't HoBeta Basic file\n";
            return false;
        case LoadStatus::NoMemory:
            messages << "Not enough memory\n";
            return false;
        case LoadStatus::Ok:
            break;
    }
    if (!loadConfig(argv0, config)) {
        messages << "Can't open cfg file " << cli::shownText(argv0 ? argv0 : "") << '\n';
        return false;
    }
    return true;
}

int runOnConsole(const Program& program, const ConfigBlock& config, const DriverFactory& makeDriver,
                 const cli::ProcessIo& io) {
    std::string why;
    std::unique_ptr<Driver> drv = makeDriver(why);
    if (!drv) {
        io.err << why << '\n';
        return kExitFailure;
    }
    attach(std::move(drv));
    ConsoleSession session;
    return runViewer(program, config, io.out);
}

}  // namespace

int kelmotMain(int argc, char** argv, const DriverFactory& makeDriver, const cli::ProcessIo& io) {
    if (argc < 2) {
        writeBanner(io.out);
        return kExitUsage;
    }
    const cli::ParseResult parsed = cli::parseOptions(argc, argv);
    if (!parsed.ok()) {
        io.err << parsed.error << '\n';
        return kExitUsage;
    }
    const cli::Options& options = parsed.options;
    if (options.help) return cli::writeOrReport(cli::helpText(), io);
    if (options.version) return cli::writeOrReport(cli::versionLine(), io);
    if (!options.file) {
        io.err << "kelmot: no file named; see 'kelmot --help'\n";
        return kExitUsage;
    }

    // Like git and bat: a listing that goes to a pipe or a file is printed.
    const bool onScreen = io.outIsTerminal && !options.print && !options.save;
    LoadedFile loaded;
    ConfigBlock config;
    if (!loadInputs(argv[0], *options.file, onScreen ? io.out : io.err, loaded, config)) return kExitFailure;
    config.flags = options.appliedTo(config.flags);
    if (!onScreen) return cli::runScreenless(loaded.program, config, options, io);
    return runOnConsole(loaded.program, config, makeDriver, io);
}

namespace {

// The console is attached: checks its size, shows the first page and runs
// the command loop until the user quits.
int runViewer(const Program& program, const ConfigBlock& config, std::ostream& out) {
    _setcursortype(_NOCURSOR);
    _wscroll = 0;
    text_info textInfo;
    gettextinfo(&textInfo);
    if (textInfo.screenwidth < 80 || textInfo.screenheight < 25) {
        // Nothing has been shown yet, so the message goes to the normal
        // screen, where it stays readable after the program has ended.
        out << "Unsupported videomode\n";
        return kExitFailure;
    }
    Viewer v(program, config, textInfo.screenwidth, textInfo.screenheight - 2);

    v.mouse.InitMouse();
    --textInfo.screenwidth;
    --textInfo.screenheight;
    v.mouse.SetMouseSpace(0, 0, textInfo.screenwidth * 8, textInfo.screenheight * 8);

    showTitle(v);
    showKeyBar(v);
    v.decode();
    show(v);
    v.mouse.ShowMouse();

    int status = kExitOk;
    try {
        commandLoop(v);
    } catch (const QuitRequest& q) {
        status = q.exitStatus();
    }
    quitScreen(v);
    return status;
}

}  // namespace
