// How far an index run has come, on one line of a terminal redrawn in
// place: files done, files a second, the directory being read.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>

#include "base/text_out.h"

namespace archive {

class Progress {
public:
    // Nothing is shown unless `on`.
    Progress(TextOut& out, bool on);
    // After file `path`, the `done`-th of `total`.
    void update(std::size_t done, std::size_t total, const std::string& path);
    // Clears the line.
    void finish();

private:
    using Clock = std::chrono::steady_clock;
    TextOut& out_;
    bool on_;
    bool shown_ = false;
    Clock::time_point start_ = Clock::now();
    Clock::time_point last_ = {};
};

}  // namespace archive
