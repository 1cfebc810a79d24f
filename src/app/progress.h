// How far the reading of a recording has come, shown on standard error
// when it is a terminal and the reading has taken over a second: an hour
// of sound takes a while, and a silent wait looks like a hang. Silent
// otherwise (into a pipe or a file, nothing at all).
#pragma once

#include <functional>
#include <string>

namespace app {

// A progress report for the reading of `shownFile` to standard error, or
// an empty one when standard error is no terminal.
std::function<void(double done, double total)> terminalProgress(const std::string& shownFile);

}  // namespace app
