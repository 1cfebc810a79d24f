// Exit statuses of kelmot.
#pragma once

#include <csignal>

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // a file, memory, console or output problem
inline constexpr int kExitUsage = 2;    // no file named, or a command line not understood
// The reader of standard output went away: the status a shell shows for a
// process ended by SIGPIPE, which is what happens when SIGPIPE is not
// ignored.
inline constexpr int kExitBrokenPipe = 128 + SIGPIPE;
