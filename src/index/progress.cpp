#include "index/progress.h"

#include "base/shown.h"

namespace archive {

namespace {

// Redrawn at most this often.
constexpr auto kEvery = std::chrono::milliseconds(200);
// The directory is cut to this many characters, its end kept.
constexpr std::size_t kDirectoryWidth = 40;

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    std::string dir = shownPath(slash == std::string::npos ? "." : path.substr(0, slash == 0 ? 1 : slash));
    if (dir.size() > kDirectoryWidth) dir = "..." + dir.substr(dir.size() - kDirectoryWidth + 3);
    return dir;
}

}  // namespace

Progress::Progress(TextOut& out, bool on) : out_(out), on_(on) {}

void Progress::update(std::size_t done, std::size_t total, const std::string& path) {
    if (!on_) return;
    const Clock::time_point now = Clock::now();
    if (now - last_ < kEvery && done != total) return;
    last_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const auto rate = static_cast<long long>(seconds > 0 ? static_cast<double>(done) / seconds : 0);
    // Carriage return, the line, then erase to its end.
    out_ << '\r' << done << " of " << total << " files, " << rate << " files/s, " << directoryOf(path) << "\x1b[K";
    out_.flush();
    shown_ = true;
}

void Progress::finish() {
    if (!shown_) return;
    out_ << "\r\x1b[K";
    out_.flush();
    shown_ = false;
}

}  // namespace archive
