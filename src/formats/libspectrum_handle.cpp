#include "formats/libspectrum_handle.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>

#if defined(__SANITIZE_ADDRESS__)
#define KELMOT_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KELMOT_LEAK_CHECKER 1
#endif
#endif
#ifdef KELMOT_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

namespace {

libspectrum_error quietError(libspectrum_error error, const char*, va_list) { return error; }

// libspectrum's allocations go through these, so that while a snapshot is
// read, the blocks it allocates are recorded with their sizes: libspectrum
// hands over memory pages without one. One record per thread.
thread_local std::map<const u8*, std::size_t>* recordedBlocks = nullptr;

void record(void* p, std::size_t size) {
    if (recordedBlocks != nullptr && p != nullptr) (*recordedBlocks)[static_cast<const u8*>(p)] = size;
}
void forget(void* p) {
    if (recordedBlocks != nullptr) recordedBlocks->erase(static_cast<const u8*>(p));
}

void* hookedMalloc(std::size_t size) {
    void* p = std::malloc(size);
    record(p, size);
    return p;
}
void* hookedCalloc(std::size_t count, std::size_t size) {
    void* p = std::calloc(count, size);
    record(p, count * size);
    return p;
}
void* hookedRealloc(void* p, std::size_t size) {
    forget(p);  // if realloc fails, the block is merely unknown: pages in it count as short
    void* moved = std::realloc(p, size);
    record(moved, size);
    return moved;
}
void hookedFree(void* p) {
    forget(p);
    std::free(p);
}

libspectrum_mem_vtable_t hookedAllocator{hookedMalloc, hookedCalloc, hookedRealloc, hookedFree};

// While it lives, what is allocated is not reported as leaked (in builds
// with the leak checker; elsewhere it does nothing).
struct LeakReportsPaused {
#ifdef KELMOT_LEAK_CHECKER
    LeakReportsPaused() { __lsan_disable(); }
    ~LeakReportsPaused() { __lsan_enable(); }
#else
    LeakReportsPaused() {}   // user-provided: a pause is no unused variable
    ~LeakReportsPaused() {}
#endif
    LeakReportsPaused(const LeakReportsPaused&) = delete;
    LeakReportsPaused& operator=(const LeakReportsPaused&) = delete;
};

}  // namespace

void useLibspectrum() {
    static const bool ready = [] {
        libspectrum_error_function = quietError;
        libspectrum_mem_set_vtable(&hookedAllocator);
        return libspectrum_init() == LIBSPECTRUM_ERROR_NONE;
    }();
    (void)ready;
}

SpectrumKind identifyWithLibspectrum(const unsigned char* bytes, std::size_t size, const char* name) {
    useLibspectrum();
    SpectrumKind found;
    if (libspectrum_identify_file_raw(&found.type, name, bytes, size) != LIBSPECTRUM_ERROR_NONE ||
        libspectrum_identify_class(&found.kind, found.type) != LIBSPECTRUM_ERROR_NONE)
        return {};
    return found;
}

TapeHandle readLibspectrumTape(const unsigned char* bytes, std::size_t size, libspectrum_id_t type) {
    useLibspectrum();
    TapeHandle tape(libspectrum_tape_alloc());
    if (libspectrum_tape_read(tape.get(), bytes, size, type, nullptr) != LIBSPECTRUM_ERROR_NONE) return nullptr;
    return tape;
}

std::optional<LibspectrumSnap> readLibspectrumSnap(const unsigned char* bytes, std::size_t size, libspectrum_id_t type) {
    useLibspectrum();
    LibspectrumSnap read{SnapHandle(libspectrum_snap_alloc()), {}};
    const LeakReportsPaused paused;
    recordedBlocks = &read.blocks;
    const bool ok = libspectrum_snap_read(read.snap.get(), bytes, size, type, nullptr) == LIBSPECTRUM_ERROR_NONE;
    recordedBlocks = nullptr;
    if (!ok) return std::nullopt;
    return read;
}

std::optional<std::span<const u8>> LibspectrumSnap::page(int n) const {
    const u8* start = libspectrum_snap_pages(snap.get(), n);
    if (start == nullptr) return std::nullopt;
    auto block = blocks.upper_bound(start);
    if (block == blocks.begin()) return std::span<const u8>();
    --block;
    // As addresses: the page may lie outside every recorded block.
    const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(start) - reinterpret_cast<std::uintptr_t>(block->first);
    if (offset >= block->second) return std::span<const u8>();
    return std::span<const u8>(start, std::min<std::size_t>(block->second - offset, kSnapPageSize));
}
