// The console on a real terminal, through ncursesw.
//
// Creating the driver only looks at the terminal (type and size); the
// full-screen mode (alternate screen, no echo, keypad) starts with the first
// present(), so a start-up message written before that stays on the normal
// screen. Destroying the driver, restoreTerminal(), a fatal signal or a
// suspension (Ctrl-Z) give the terminal back as it was.
//
// While the driver waits for input, Ctrl-C, SIGTERM, SIGHUP and SIGQUIT (and
// a terminal that went away) make readEvent() throw conio::QuitRequest, see
// quit_request.h; the viewer runs its quit path on it.
#pragma once

#include <memory>
#include <string>

#include "driver.h"
#include "quit_request.h"

namespace conio {

// A driver for the terminal on standard input and output, or nullptr with a
// one-line reason in `error` when there is none usable.
std::unique_ptr<Driver> makeCursesDriver(std::string& error);

// Leaves full-screen mode at once: normal screen, cursor visible, colours
// reset, the input modes of before. Does nothing when full-screen mode is not
// on, so it may be called any number of times; it only writes prepared bytes
// and sets the saved terminal modes, which makes it safe in a signal handler
// and at exit.
void restoreTerminal();

}  // namespace conio
