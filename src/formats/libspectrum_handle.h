// libspectrum (Debian's library for Spectrum tapes and snapshots) as the
// readers use it: loaded on first need, set up once, its objects held by
// owners that free them.
#pragma once

#include <libspectrum.h>

#include <map>
#include <memory>
#include <optional>
#include <span>

#include "types.h"

// The soname loaded: the one Debian's libspectrum8 installs.
inline constexpr const char* kLibspectrumSoname = "libspectrum.so.8";

// The library's functions the readers call, found in it once it is loaded.
struct LibspectrumApi {
    decltype(&libspectrum_init) init;
    decltype(&libspectrum_mem_set_vtable) memSetVtable;
    decltype(&libspectrum_identify_file_raw) identifyFileRaw;
    decltype(&libspectrum_identify_class) identifyClass;
    decltype(&libspectrum_tape_alloc) tapeAlloc;
    decltype(&libspectrum_tape_read) tapeRead;
    decltype(&libspectrum_tape_free) tapeFree;
    decltype(&libspectrum_tape_iterator_init) tapeIteratorInit;
    decltype(&libspectrum_tape_iterator_next) tapeIteratorNext;
    decltype(&libspectrum_tape_block_type) tapeBlockType;
    decltype(&libspectrum_tape_block_data) tapeBlockData;
    decltype(&libspectrum_tape_block_data_length) tapeBlockDataLength;
    decltype(&libspectrum_snap_alloc) snapAlloc;
    decltype(&libspectrum_snap_read) snapRead;
    decltype(&libspectrum_snap_free) snapFree;
    decltype(&libspectrum_snap_pages) snapPages;
    decltype(&libspectrum_snap_machine) snapMachine;
    decltype(&libspectrum_snap_out_128_memoryport) snapOut128Memoryport;
    decltype(&libspectrum_machine_capabilities) machineCapabilities;
    // A constant the library exports as a variable.
    int capability128Memory;
};

// Loads libspectrum on the first call and sets it up: our quiet error
// function, our allocation hooks, then libspectrum_init. The library's
// default error function prints to standard error (and aborts on some
// errors); ours only returns the code, and the readers turn codes into
// their own messages. nullptr when the library cannot be loaded.
//
// libspectrum_error_function and the allocation table are the library's
// globals; they are the mutable globals the viewer touches, written once
// here, before any other libspectrum call, inside a thread-safe static
// initialisation.
const LibspectrumApi* useLibspectrum();

// The library's functions once useLibspectrum() has loaded it (only code
// reached through a successful load calls this).
const LibspectrumApi& libspectrum();

struct TapeFree {
    void operator()(libspectrum_tape* tape) const { libspectrum().tapeFree(tape); }
};
struct SnapFree {
    void operator()(libspectrum_snap* snap) const { libspectrum().snapFree(snap); }
};
using TapeHandle = std::unique_ptr<libspectrum_tape, TapeFree>;
using SnapHandle = std::unique_ptr<libspectrum_snap, SnapFree>;

// A tape of `type` read from the bytes; nullptr when libspectrum refuses
// them or cannot be loaded.
TapeHandle readLibspectrumTape(const unsigned char* bytes, std::size_t size, libspectrum_id_t type);

// A snapshot libspectrum read, with the blocks it allocated while reading
// (by address, with their sizes): libspectrum gives a memory page without
// its size, and its Z80 reader can leave one short when a compressed page
// runs out.
constexpr std::size_t kSnapPageSize = 0x4000;
struct LibspectrumSnap {
    SnapHandle snap;
    std::map<const u8*, std::size_t> blocks;

    // Memory page `n` (up to 16K): nullopt when the snapshot has none; fewer
    // bytes, down to none, when the block holding it is shorter than 16K or
    // unknown.
    std::optional<std::span<const u8>> page(int n) const;
};

// A snapshot of `type` read from the bytes; nullopt when libspectrum
// refuses them or cannot be loaded. Refusing a damaged file (an SZX one, say), libspectrum leaks
// a chunk's buffer of a few bytes; what it allocates while reading is kept
// out of leak reports, so that the leak checker sees only ours (the
// snapshot object itself stays checked).
std::optional<LibspectrumSnap> readLibspectrumSnap(const unsigned char* bytes, std::size_t size, libspectrum_id_t type);

// libspectrum_identify_file_raw: what libspectrum makes of the bytes and
// the name (never decompressing anything), and the class of that type;
// `missing` when the library cannot be loaded.
struct SpectrumKind {
    libspectrum_id_t type = LIBSPECTRUM_ID_UNKNOWN;
    libspectrum_class_t kind = LIBSPECTRUM_CLASS_UNKNOWN;
    bool missing = false;
};
SpectrumKind identifyWithLibspectrum(const unsigned char* bytes, std::size_t size, const char* name);
