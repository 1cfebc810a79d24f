#include "ui/startup.h"

#include <cstring>
#include <ostream>

#include "config/palette.h"
#include "console/conio.h"
#include "console/quit_request.h"
#include "formats/hobeta.h"
#include "ui/commandloop.h"
#include "ui/credits.h"
#include "ui/view.h"
#include "ui/viewer.h"

using namespace conio;

namespace {

constexpr const char* kSelfExe = "/proc/self/exe";

void writeBanner(std::ostream& out) {
    out << "\nKelmot,  v0.6b\n" << kCreditLine1 << '\n' << kCreditLine2 << '\n' << '\n';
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

int kelmotMain(int argc, char** argv, const DriverFactory& makeDriver, std::ostream& out,
               std::ostream& err) {
    if (argc < 2) {
        writeBanner(out);
        return kExitUsage;
    }
    LoadedFile loaded = loadHoBeta(argv[1]);
    switch (loaded.status) {
        case LoadStatus::CantOpen:
            out << "Can't open file " << argv[1] << '\n';
            return kExitFailure;
        case LoadStatus::NotHoBeta:
            out << argv[1] << " isn't HoBeta Basic file\n";
            return kExitFailure;
        case LoadStatus::NoMemory:
            out << "Not enough memory\n";
            return kExitFailure;
        case LoadStatus::Ok:
            break;
    }
    ConfigBlock config;
    if (!loadConfig(argv[0], config)) {
        out << "Can't open cfg file " << argv[0] << '\n';
        return kExitFailure;
    }

    std::string why;
    std::unique_ptr<Driver> drv = makeDriver(why);
    if (!drv) {
        err << why << '\n';
        return kExitFailure;
    }
    attach(std::move(drv));
    ConsoleSession session;
    return runViewer(loaded.program, config, out);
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
