// kelmot: full-screen viewer for ZX Spectrum BASIC programs in HoBeta files.
#include <unistd.h>

#include <cstdlib>
#include <iostream>

#include "console/curses_driver.h"
#include "app/startup.h"

int main(int argc, char** argv) {
    const char* noColor = std::getenv("NO_COLOR");
    const app::ProcessIo io{.out = std::cout,
                            .err = std::cerr,
                            .writeOut = app::writerTo(STDOUT_FILENO),
                            .outIsTerminal = ::isatty(STDOUT_FILENO) == 1,
                            .noColor = noColor != nullptr && *noColor != '\0'};
    return kelmotMain(argc, argv, conio::makeCursesDriver, io);
}
