/*
 * Workers claim path indexes from an atomic counter, scan outside the lock and put each result in
 * a ring of slots, which next() empties in path order. Moving taken_ on lets waiting workers start
 * another file. A signal ends both sides early, so an empty result from next() can also mean an
 * interruption.
 */
#include "index/scan_pool.h"

#include "index/interrupt.h"

#include <chrono>

namespace archive {

namespace {

// Files scanned ahead of the one taken, at most.
constexpr std::size_t kWindow = 256;

}  // namespace

ScanPool::ScanPool(const std::vector<std::string>& paths, unsigned threads) : paths_(paths), done_(kWindow) {
    for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

ScanPool::~ScanPool() {
    {
        const std::lock_guard lock(mutex_);
        // Set under the lock, or a worker about to sleep could miss the wake-up.
        stopping_ = true;
    }
    room_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void ScanPool::work() {
    for (;;) {
        const std::size_t i = claimed_.fetch_add(1);
        if (i >= paths_.size()) return;
        {
            std::unique_lock lock(mutex_);
            // File 256 must wait until file 0 is taken, as both use slot 0.
            room_.wait(lock, [&] { return stopping_ || i < taken_ + kWindow; });
            if (stopping_) return;
        }
        if (interruptSignal() != 0) return;
        ScannedFile file = scanFile(paths_[i]);
        {
            const std::lock_guard lock(mutex_);
            done_[i % kWindow] = std::move(file);
        }
        ready_.notify_all();
    }
}

std::optional<ScannedFile> ScanPool::next() {
    std::unique_lock lock(mutex_);
    if (taken_ >= paths_.size()) return std::nullopt;
    std::optional<ScannedFile>& slot = done_[taken_ % kWindow];
    // A signal stops the workers, and nothing would wake this wait.
    while (!slot && interruptSignal() == 0) ready_.wait_for(lock, std::chrono::milliseconds(100));
    if (!slot) return std::nullopt;
    ScannedFile file = std::move(*slot);
    // A moved-from optional still counts as full.
    slot.reset();
    ++taken_;
    lock.unlock();
    room_.notify_all();
    return file;
}

}  // namespace archive
