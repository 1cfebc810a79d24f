// kelmot: full-screen viewer for ZX Spectrum BASIC programs in HoBeta files.
#include <iostream>

#include "console/curses_driver.h"
#include "ui/startup.h"

int main(int argc, char** argv) {
    return kelmotMain(argc, argv, conio::makeCursesDriver, std::cout, std::cerr);
}
