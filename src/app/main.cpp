// kelmot: full-screen viewer for ZX Spectrum BASIC programs in HoBeta files.
#include <unistd.h>

#include <cstdlib>

#include "console/curses_driver.h"
#include "app/startup.h"

int main(int argc, char** argv) {
    const char* noColor = std::getenv("NO_COLOR");
    TextOut out(STDOUT_FILENO), err(STDERR_FILENO);
    const app::ProcessIo io{.out = out,
                            .err = err,
                            .writeOut = app::writerTo(STDOUT_FILENO),
                            .outIsTerminal = ::isatty(STDOUT_FILENO) == 1,
                            .noColor = noColor != nullptr && *noColor != '\0'};
    return kelmotMain(argc, argv, conio::makeCursesDriver, io);
}
