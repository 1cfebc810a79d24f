#include "formats/snapshot.h"

#include <algorithm>
#include <cstdio>

#include "formats/hobeta.h"
#include "formats/libspectrum_handle.h"
#include "formats/little_endian.h"

namespace {

// The display file and attributes, from the start of RAM.
constexpr std::size_t kScreenBytes = 6912;
// UDG: where the 21 user-defined graphics (8 bytes each) stand.
constexpr unsigned kUdgAddress = 23675;
constexpr unsigned kUdgBytes = 21 * 8;

unsigned wordAt(std::span<const u8> ram, unsigned address) { return readU16(&ram[address - kRamStart]); }

std::span<const u8> nameBytes(std::string_view name) {
    return {reinterpret_cast<const u8*>(name.data()), name.size()};
}

// A .sp file (the VGASpec emulator's): "SP", the length and the start
// address of the memory it holds, the registers (38 bytes in all), then
// that memory. Read here: libspectrum's reader for it writes past the
// memory it allocates, even for a whole 48K file.
std::optional<std::vector<u8>> spRam(std::span<const u8> file) {
    constexpr std::size_t kSpHeader = 38;
    constexpr std::size_t kMemoryEnd = 0x10000;
    if (file.size() < kSpHeader || file[0] != 'S' || file[1] != 'P') return std::nullopt;
    const std::size_t length = readU16(&file[2]);
    const std::size_t start = readU16(&file[4]);
    if (file.size() < kSpHeader + length || start < kRamStart || start + length > kMemoryEnd) return std::nullopt;
    std::vector<u8> ram(kMemoryEnd - kRamStart, 0);
    std::copy_n(file.begin() + kSpHeader, length, ram.begin() + static_cast<std::ptrdiff_t>(start - kRamStart));
    return ram;
}

}  // namespace

std::string snapshotTitle(std::string_view fileName, unsigned size, unsigned basicSize) {
    // The file's whole name: a snapshot's name is all there is to tell it
    // by. Padded to twelve, as a +3 file's, for the columns behind it.
    std::string name = titleName(nameBytes(fileName));
    if (name.size() < 12) name.resize(12, ' ');
    char sizes[48];
    std::snprintf(sizes, sizeof sizes, "  SIZE: %-5u  BASIC SIZE: %-5u", size, basicSize);
    return "SNAPSHOT: " + name + sizes;
}

std::optional<Catalogue> snapshotCatalogue(std::span<const u8> ram, std::string_view fileName, bool machine128) {
    if (ram.size() < kELineAddress + 2 - kRamStart) return std::nullopt;
    const unsigned prog = wordAt(ram, kProgAddress);
    const unsigned vars = wordAt(ram, kVarsAddress);
    const unsigned eLine = wordAt(ram, kELineAddress);
    if (prog < kRamStart || prog > vars || vars > eLine || eLine - kRamStart > ram.size()) return std::nullopt;
    CatalogueEntry e;
    e.name = shownName(fileName);
    e.type = 'B';
    e.isBasic = true;
    e.totalSize = eLine - prog;
    e.programSize = vars - prog;
    const auto at = [&](unsigned address) { return ram.begin() + (address - kRamStart); };
    e.program.basic.assign(at(prog), at(vars));
    e.program.variables.assign(at(vars), at(eLine));
    e.program.variablesSavedWithoutMarker = false;  // memory holds the marker
    if (const unsigned udg = wordAt(ram, kUdgAddress); udg >= kRamStart && udg - kRamStart + kUdgBytes <= ram.size())
        e.program.udgs.assign(ram.begin() + (udg - kRamStart), ram.begin() + (udg - kRamStart + kUdgBytes));
    e.program.screen.assign(ram.begin(), ram.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(ram.size(), kScreenBytes)));
    e.program.title = snapshotTitle(fileName, e.totalSize, e.programSize);
    e.program.prog = static_cast<u16>(prog);
    e.program.stop = Program::StopState{static_cast<u16>(wordAt(ram, kPpcAddress)), ram[kSubPpcAddress - kRamStart],
                                        ram[kErrNrAddress - kRamStart]};
    if (machine128 && (ram[kFlagsAddress - kRamStart] & kFlags128Basic) != 0) e.program.dialect = &spectrum128();
    Catalogue catalogue;
    catalogue.setKind(InputKind::Snapshot);
    catalogue.entries.push_back(std::move(e));
    return catalogue;
}

std::optional<SnapshotRam> readSnapshotRam(std::span<const u8> file, int type) {
    if (type == LIBSPECTRUM_ID_SNAPSHOT_SP) {
        if (std::optional<std::vector<u8>> ram = spRam(file)) return SnapshotRam{std::move(*ram)};
        return std::nullopt;
    }
    const std::optional<LibspectrumSnap> read = readLibspectrumSnap(file.data(), file.size(), static_cast<libspectrum_id_t>(type));
    if (!read) return std::nullopt;
    libspectrum_snap* snap = read->snap.get();
    const LibspectrumApi& lib = libspectrum();
    const int capabilities = lib.machineCapabilities(lib.snapMachine(snap));
    const bool paged = (capabilities & lib.capability128Memory) != 0;
    // The pages at 0x4000, 0x8000 and 0xC000; a 16K machine has only the first.
    const int pages[] = {5, 2, paged ? (lib.snapOut128Memoryport(snap) & 7) : 0};
    std::vector<u8> ram;
    for (const int number : pages) {
        const std::optional<std::span<const u8>> page = read->page(number);
        if (!page) break;
        if (page->size() < kSnapPageSize) return std::nullopt;  // a page cut short: damaged
        ram.insert(ram.end(), page->begin(), page->end());
    }
    if (ram.empty()) return std::nullopt;
    return SnapshotRam{std::move(ram), paged};
}
