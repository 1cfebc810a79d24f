#include "index/interrupt.h"

#include <csignal>

namespace archive {

namespace {

// What a signal handler may touch: written by the handler, read by the
// run, nothing else.
volatile std::sig_atomic_t caught = 0;

void note(int signal) { caught = signal; }

}  // namespace

InterruptGuard::InterruptGuard() {
    caught = 0;
    struct sigaction catching {};
    catching.sa_handler = note;
    sigemptyset(&catching.sa_mask);
    sigaction(SIGINT, &catching, &earlierInt_);
    sigaction(SIGTERM, &catching, &earlierTerm_);
}

InterruptGuard::~InterruptGuard() {
    sigaction(SIGINT, &earlierInt_, nullptr);
    sigaction(SIGTERM, &earlierTerm_, nullptr);
}

int interruptSignal() { return caught; }

}  // namespace archive
