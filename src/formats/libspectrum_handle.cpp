#include "formats/libspectrum_handle.h"

#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstdlib>
#include <new>

#include "formats/lazy_library.h"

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

// No exception may pass through libspectrum's C frames: a block that
// cannot be recorded is merely unknown, and pages in it count as short.
void record(void* p, std::size_t size) noexcept {
    if (recordedBlocks == nullptr || p == nullptr) return;
    try {
        (*recordedBlocks)[static_cast<const u8*>(p)] = size;
    } catch (const std::bad_alloc&) {
        recordedBlocks->erase(static_cast<const u8*>(p));
    }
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

bool bindAll(LazyLibrary& lib, LibspectrumApi& api) {
    return lib.bind(api.init, "libspectrum_init") && lib.bind(api.memSetVtable, "libspectrum_mem_set_vtable") &&
           lib.bind(api.identifyFileRaw, "libspectrum_identify_file_raw") &&
           lib.bind(api.identifyClass, "libspectrum_identify_class") &&
           lib.bind(api.tapeAlloc, "libspectrum_tape_alloc") && lib.bind(api.tapeRead, "libspectrum_tape_read") &&
           lib.bind(api.tapeFree, "libspectrum_tape_free") &&
           lib.bind(api.tapeIteratorInit, "libspectrum_tape_iterator_init") &&
           lib.bind(api.tapeIteratorNext, "libspectrum_tape_iterator_next") &&
           lib.bind(api.tapeBlockType, "libspectrum_tape_block_type") &&
           lib.bind(api.tapeBlockData, "libspectrum_tape_block_data") &&
           lib.bind(api.tapeBlockDataLength, "libspectrum_tape_block_data_length") &&
           lib.bind(api.snapAlloc, "libspectrum_snap_alloc") && lib.bind(api.snapRead, "libspectrum_snap_read") &&
           lib.bind(api.snapFree, "libspectrum_snap_free") && lib.bind(api.snapPages, "libspectrum_snap_pages") &&
           lib.bind(api.snapMachine, "libspectrum_snap_machine") &&
           lib.bind(api.snapOut128Memoryport, "libspectrum_snap_out_128_memoryport") &&
           lib.bind(api.machineCapabilities, "libspectrum_machine_capabilities");
}

LibspectrumApi loadedApi{};

}  // namespace

const LibspectrumApi* useLibspectrum() {
    static const bool ready = [] {
        static LazyLibrary lib(kLibspectrumSoname);
        libspectrum_error_function_t* errorFunction = nullptr;
        const int* capability128 = nullptr;
        if (!bindAll(lib, loadedApi) || !lib.bind(errorFunction, "libspectrum_error_function") ||
            !lib.bind(capability128, "LIBSPECTRUM_MACHINE_CAPABILITY_128_MEMORY"))
            return false;
        *errorFunction = quietError;
        loadedApi.capability128Memory = *capability128;
        loadedApi.memSetVtable(&hookedAllocator);
        return loadedApi.init() == LIBSPECTRUM_ERROR_NONE;
    }();
    return ready ? &loadedApi : nullptr;
}

const LibspectrumApi& libspectrum() { return loadedApi; }

SpectrumKind identifyWithLibspectrum(const unsigned char* bytes, std::size_t size, const char* name) {
    const LibspectrumApi* api = useLibspectrum();
    if (api == nullptr) return {.missing = true};
    SpectrumKind found;
    if (api->identifyFileRaw(&found.type, name, bytes, size) != LIBSPECTRUM_ERROR_NONE ||
        api->identifyClass(&found.kind, found.type) != LIBSPECTRUM_ERROR_NONE)
        return {};
    return found;
}

TapeHandle readLibspectrumTape(const unsigned char* bytes, std::size_t size, libspectrum_id_t type) {
    const LibspectrumApi* api = useLibspectrum();
    if (api == nullptr) return nullptr;
    TapeHandle tape(api->tapeAlloc());
    if (api->tapeRead(tape.get(), bytes, size, type, nullptr) != LIBSPECTRUM_ERROR_NONE) return nullptr;
    return tape;
}

std::optional<LibspectrumSnap> readLibspectrumSnap(const unsigned char* bytes, std::size_t size, libspectrum_id_t type) {
    const LibspectrumApi* api = useLibspectrum();
    if (api == nullptr) return std::nullopt;
    LibspectrumSnap read{SnapHandle(api->snapAlloc()), {}};
    const LeakReportsPaused paused;
    recordedBlocks = &read.blocks;
    const bool ok = api->snapRead(read.snap.get(), bytes, size, type, nullptr) == LIBSPECTRUM_ERROR_NONE;
    recordedBlocks = nullptr;
    if (!ok) return std::nullopt;
    return read;
}

std::optional<std::span<const u8>> LibspectrumSnap::page(int n) const {
    const u8* start = libspectrum().snapPages(snap.get(), n);
    if (start == nullptr) return std::nullopt;
    auto block = blocks.upper_bound(start);
    if (block == blocks.begin()) return std::span<const u8>();
    --block;
    // As addresses: the page may lie outside every recorded block.
    const std::uintptr_t offset = reinterpret_cast<std::uintptr_t>(start) - reinterpret_cast<std::uintptr_t>(block->first);
    if (offset >= block->second) return std::span<const u8>();
    return std::span<const u8>(start, std::min<std::size_t>(block->second - offset, kSnapPageSize));
}
