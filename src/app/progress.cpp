/*
 * Draws a one-line reading report on standard error, rewritten in place and erased at the end.
 * terminalProgress makes the callback, and each call hands its figures to show, which decides
 * whether to draw. The start time, last drawing and whether a line stands live in one Shown.
 */
#include "app/progress.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "base/write_fully.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

// Shown after this long, and then at most this often.
constexpr auto kQuietFor = std::chrono::seconds(1);
constexpr auto kEvery = std::chrono::milliseconds(200);

struct Shown {
    std::string file;
    Clock::time_point start = Clock::now();
    Clock::time_point last{};
    bool showing = false;
};

void show(Shown& shown, double done, double total) {
    const Clock::time_point now = Clock::now();
    const bool finished = total > 0 && done >= total;
    // Tested before the time limits, so the finishing call clears the line even within 200 ms of
    // the last drawing.
    if (finished) {
        if (shown.showing) writeFully(STDERR_FILENO, "\r\x1b[K");
        shown.showing = false;
        return;
    }
    if (now - shown.start < kQuietFor || now - shown.last < kEvery) return;
    shown.last = now;
    shown.showing = true;
    char line[64];
    // 30 of 120 gives ": 25%", padded to three digits.
    if (total > 0) std::snprintf(line, sizeof line, ": %3.0f%%", 100 * done / total);
    else std::snprintf(line, sizeof line, "...");
    writeFully(STDERR_FILENO, "\rkelmot: reading " + shown.file + line + "\x1b[K");
}

}  // namespace

std::function<void(double, double)> terminalProgress(const std::string& shownFile) {
    if (::isatty(STDERR_FILENO) != 1) return {};
    auto shown = std::make_shared<Shown>();
    shown->file = shownFile;
    // Copies of the returned function share this state through the pointer.
    return [shown](double done, double total) { show(*shown, done, total); };
}

}  // namespace app
