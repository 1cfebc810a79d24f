#include "formats/libspectrum_handle.h"

#include <cstdarg>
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

// libspectrum's allocations go through these, so that a read can tell
// whether the reader freed the tape it was handed: libspectrum's Warajevo
// reader frees it when a block runs past the end of the file, and freeing
// it again afterwards would read freed memory. One watched tape per thread.
thread_local const void* watchedTape = nullptr;
thread_local bool watchedTapeFreed = false;

void* hookedMalloc(std::size_t size) { return std::malloc(size); }
void* hookedCalloc(std::size_t count, std::size_t size) { return std::calloc(count, size); }
void* hookedRealloc(void* p, std::size_t size) { return std::realloc(p, size); }
void hookedFree(void* p) {
    if (p != nullptr && p == watchedTape) watchedTapeFreed = true;
    std::free(p);
}

libspectrum_mem_vtable_t hookedAllocator{hookedMalloc, hookedCalloc, hookedRealloc, hookedFree};

void pauseLeakReports([[maybe_unused]] bool paused) {
#ifdef KELMOT_LEAK_CHECKER
    if (paused)
        __lsan_disable();
    else
        __lsan_enable();
#endif
}

// While it lives, what is allocated is not reported as leaked (in builds
// with the leak checker; elsewhere it does nothing).
struct LeakReportsPaused {
    LeakReportsPaused() { pauseLeakReports(true); }
    ~LeakReportsPaused() { pauseLeakReports(false); }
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
    watchedTape = tape.get();
    watchedTapeFreed = false;
    const bool read = libspectrum_tape_read(tape.get(), bytes, size, type, nullptr) == LIBSPECTRUM_ERROR_NONE;
    watchedTape = nullptr;
    if (read && !watchedTapeFreed) return tape;
    if (watchedTapeFreed) (void)tape.release();  // the reader freed it already
    return nullptr;
}

SnapHandle readLibspectrumSnap(const unsigned char* bytes, std::size_t size, libspectrum_id_t type) {
    useLibspectrum();
    SnapHandle snap(libspectrum_snap_alloc());
    const LeakReportsPaused paused;
    if (libspectrum_snap_read(snap.get(), bytes, size, type, nullptr) != LIBSPECTRUM_ERROR_NONE) return nullptr;
    return snap;
}
