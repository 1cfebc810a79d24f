// Thrown out of Driver::readEvent() when the user or the system asks the
// program to end while it waits for input (Ctrl-C, SIGTERM, SIGHUP,
// SIGQUIT, or the terminal going away). The viewer catches it and runs its
// ordinary quit path, so the terminal is restored as on Esc.
#pragma once

#include <csignal>

namespace conio {

struct QuitRequest {
    int signal;  // the signal that asked for the end, e.g. SIGINT

    // Ctrl-C is the user's own way out and ends like Esc; a request from
    // outside ends with the usual 128 + signal number.
    int exitStatus() const { return signal == SIGINT ? 0 : 128 + signal; }
};

}  // namespace conio
