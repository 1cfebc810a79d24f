// Start-up: from a command line to a running viewer.
#pragma once

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

#include "console/driver.h"

// Makes the console's driver; on failure returns nullptr and one line in
// `error` saying why.
using DriverFactory = std::function<std::unique_ptr<conio::Driver>(std::string& error)>;

// Exit statuses.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // a file, memory or console problem
inline constexpr int kExitUsage = 2;    // no file named

// Loads the file named by argv[1], reads the configuration block, opens the
// console and runs the viewer until the user quits. Start-up messages go to
// `out` (and a driver's complaint to `err`). Returns the exit status.
int kelmotMain(int argc, char** argv, const DriverFactory& makeDriver, std::ostream& out,
               std::ostream& err);

// Where the configuration block is read from: argv[0] when it is a path,
// otherwise (the program was found through the search path) the running
// executable itself.
std::string configPathFor(const char* argv0);
