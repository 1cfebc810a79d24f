// Files scanned on several threads and handed back in their order, never
// more than a window ahead of the one taking them, so that memory stays
// flat however many files there are.
#pragma once

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "index/scan.h"

namespace archive {

class ScanPool {
public:
    ScanPool(const std::vector<std::string>& paths, unsigned threads);
    ScanPool(const ScanPool&) = delete;
    ScanPool& operator=(const ScanPool&) = delete;
    // Stops the threads (those scanning finish their file first).
    ~ScanPool();

    // The next file in order, waiting for it; none after the last.
    std::optional<ScannedFile> next();

private:
    void work();

    const std::vector<std::string>& paths_;
    // The files scanned and not yet taken, file i at i modulo the window.
    std::vector<std::optional<ScannedFile>> done_;
    std::size_t taken_ = 0;       // handed back by next()
    std::atomic<std::size_t> claimed_{0};
    bool stopping_ = false;
    std::mutex mutex_;
    std::condition_variable ready_, room_;
    std::vector<std::thread> threads_;
};

}  // namespace archive
