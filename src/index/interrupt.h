// Ctrl+C (SIGINT) and SIGTERM while an index is built: noted, so that the
// run stops where it stands and rolls its transaction back, leaving the
// database as it was before the run.
#pragma once

#include <csignal>

namespace archive {

// Catches the two signals until the guard is gone (the earlier handlers
// then come back).
class InterruptGuard {
public:
    InterruptGuard();
    InterruptGuard(const InterruptGuard&) = delete;
    InterruptGuard& operator=(const InterruptGuard&) = delete;
    ~InterruptGuard();

private:
    struct sigaction earlierInt_ {}, earlierTerm_ {};
};

// A signal came since the guard was made; the signal's number, else 0.
int interruptSignal();

}  // namespace archive
