// Start-up: from a command line to a running viewer.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/exit_status.h"
#include "app/screenless.h"
#include "console/driver.h"

// Makes the console's driver; on failure returns nullptr and one line in
// `error` saying why.
using DriverFactory = std::function<std::unique_ptr<conio::Driver>(std::string& error)>;

// Reads the command line (see app/options.h); without any argument shows
// the banner and usage. Loads the file it names and reads the configuration
// block; then, when standard output is a terminal and none of --print,
// --save, --list, --audit and --xref is given, opens the console and runs the viewer
// until the user quits, otherwise prints or saves what was asked for
// (app/screenless.h). Start-up messages go to io.out in the full-screen mode
// (and a driver's complaint, or a terminal it cannot take on, to io.err), to
// io.err in the others. Returns the exit status.
int kelmotMain(int argc, char** argv, const DriverFactory& makeDriver, const app::ProcessIo& io);

// Where the configuration block is read from: argv[0] when it is a path,
// otherwise (the program was found through the search path) the running
// executable itself.
std::string configPathFor(const char* argv0);
