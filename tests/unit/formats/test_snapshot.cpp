// Snapshots: the program between PROG and VARS, the variables up to E_LINE,
// in the memory the machine had paged in; nonsense system variables.
#include <gtest/gtest.h>

#include <memory>

#include "container_helpers.h"
#include "formats/detect.h"
#include "formats/libspectrum_handle.h"
#include "formats/snapshot.h"

using namespace containers;

namespace {

const std::vector<u8> kProgram = {0x00, 0x0A, 0x02, 0x00, 0xFB, 0x0D};  // 10 CLS
const std::vector<u8> kVariables = {0x61, 0x00, 0x00, 0x05, 0x00, 0x00, 0x80};

// A Spectrum's RAM from 0x4000 to 0xFFFF, addressed as the machine sees it.
struct Memory {
    std::vector<u8> ram = std::vector<u8>(0xC000, 0);
    void poke(unsigned address, const std::vector<u8>& bytes) {
        std::copy(bytes.begin(), bytes.end(), ram.begin() + (address - 0x4000));
    }
    void pokeWord(unsigned address, unsigned value) {
        poke(address, {static_cast<u8>(value & 0xFF), static_cast<u8>(value >> 8)});
    }
    // The system variables and the program with its variables from `prog`.
    static Memory withProgram(unsigned prog) {
        Memory m;
        m.pokeWord(kProgAddress, prog);
        m.pokeWord(kVarsAddress, prog + static_cast<unsigned>(kProgram.size()));
        m.pokeWord(kELineAddress, prog + static_cast<unsigned>(kProgram.size() + kVariables.size()));
        m.poke(prog, concat({kProgram, kVariables}));
        return m;
    }
};

struct BufferFree {
    void operator()(libspectrum_byte* bytes) const { libspectrum_free(bytes); }
};

// The snapshot file libspectrum writes for `memory` on `machine`. On a 128K
// machine the top 16 KB go to RAM page `topPage`, paged in at 0xC000.
std::vector<u8> snapshotFile(const Memory& memory, libspectrum_id_t type,
                             libspectrum_machine machine = LIBSPECTRUM_MACHINE_48, int topPage = 0) {
    useLibspectrum();
    const SnapHandle snap(libspectrum_snap_alloc());
    libspectrum_snap_set_machine(snap.get(), machine);
    libspectrum_snap_set_sp(snap.get(), 0xFF00);
    libspectrum_snap_set_out_128_memoryport(snap.get(), static_cast<libspectrum_byte>(topPage));
    const bool is128 = machine != LIBSPECTRUM_MACHINE_48;
    for (int page = 0; page < (is128 ? 8 : 6); ++page) {
        auto* bytes = libspectrum_new0(libspectrum_byte, 0x4000);
        const int slot = page == 5 ? 0 : page == 2 ? 1 : page == topPage ? 2 : -1;
        if (slot >= 0) std::copy_n(memory.ram.begin() + slot * 0x4000, 0x4000, bytes);
        libspectrum_snap_set_pages(snap.get(), page, bytes);
    }
    libspectrum_byte* buffer = nullptr;
    std::size_t length = 0;
    int flags = 0;
    EXPECT_EQ(libspectrum_snap_write(&buffer, &length, &flags, snap.get(), type, nullptr, 0), LIBSPECTRUM_ERROR_NONE);
    const std::unique_ptr<libspectrum_byte, BufferFree> owned(buffer);
    return std::vector<u8>(buffer, buffer + length);
}

TEST(Snapshots, ProgramAndVariablesFromTheSystemVariables) {
    struct Case {
        const char* what;
        const char* name;
        std::vector<u8> file;
    };
    const Memory usual = Memory::withProgram(23755);
    const Case cases[] = {
        {".z80", "game.z80", snapshotFile(usual, LIBSPECTRUM_ID_SNAPSHOT_Z80)},
        {".sna", "game.sna", snapshotFile(usual, LIBSPECTRUM_ID_SNAPSHOT_SNA)},
        {".szx", "game.szx", snapshotFile(usual, LIBSPECTRUM_ID_SNAPSHOT_SZX)},
        {"program across the 0x8000 page boundary", "game.z80", snapshotFile(Memory::withProgram(0x7FFC), LIBSPECTRUM_ID_SNAPSHOT_Z80)},
        {"128K, page 3 at 0xC000", "game.z80",
         snapshotFile(Memory::withProgram(0xC100), LIBSPECTRUM_ID_SNAPSHOT_Z80, LIBSPECTRUM_MACHINE_128, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const OpenResult r = openContainerBytes(c.file, std::string("/some/folder/") + c.name, c.name);
        ASSERT_TRUE(r.catalogue.has_value()) << r.error;
        EXPECT_EQ(r.catalogue->format, "snapshot");
        ASSERT_EQ(r.catalogue->entries.size(), 1u);
        const CatalogueEntry& e = r.catalogue->entries[0];
        EXPECT_EQ(e.name, c.name);
        EXPECT_EQ(e.totalSize, 13u);
        EXPECT_EQ(e.programSize, 6u);
        EXPECT_EQ(e.startLine, 0);
        EXPECT_EQ(e.program.basic, kProgram);
        EXPECT_EQ(e.program.variables, kVariables);
        EXPECT_EQ(e.program.title, "SNAPSHOT: " + std::string(c.name) + "      SIZE: 13     BASIC SIZE: 6    ");
    }
}

// Bytes 163 and 164 are SPECTRUM and PLAY only where the machine was
// running its own 128 BASIC: a 128K machine whose FLAGS has bit 4 set. A
// 128K machine in 48 BASIC, and any 48K machine (where the bit means
// nothing), keep the 48K listing; --basic overrides either way.
TEST(Snapshots, A128KMachineIn128BasicGivesA128KProgram) {
    struct Case {
        const char* what;
        libspectrum_machine machine;
        u8 flags;
        std::optional<bool> basic;  // --basic=128 / --basic=48
        bool keywords128;
        const char* titleEnd;
    };
    const Case cases[] = {
        {"128K in 128 BASIC", LIBSPECTRUM_MACHINE_128, 0x10, std::nullopt, true, "  [128K]"},
        {"+3 in +3 BASIC", LIBSPECTRUM_MACHINE_PLUS3, 0x1C, std::nullopt, true, "  [128K]"},
        {"128K in 48 BASIC", LIBSPECTRUM_MACHINE_128, 0xCC, std::nullopt, false, "BASIC SIZE: 6    "},
        {"48K with bit 4 set", LIBSPECTRUM_MACHINE_48, 0x10, std::nullopt, false, "BASIC SIZE: 6    "},
        {"128K in 128 BASIC, --basic=48", LIBSPECTRUM_MACHINE_128, 0x10, false, false, "  [48K]"},
        {"48K, --basic=128", LIBSPECTRUM_MACHINE_48, 0x00, true, true, "  [128K]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Memory m = Memory::withProgram(23755);
        m.poke(kFlagsAddress, {c.flags});
        const OpenResult r = openContainerBytes(snapshotFile(m, LIBSPECTRUM_ID_SNAPSHOT_Z80, c.machine), "game.z80",
                                                "game.z80", OpenOptions{.basic = c.basic ? std::optional(*c.basic ? DialectId::Spectrum128 : DialectId::Spectrum48) : std::nullopt});
        ASSERT_TRUE(r.catalogue.has_value()) << r.error;
        const Program& p = r.catalogue->entries.at(0).program;
        EXPECT_EQ(p.dialect == &spectrum128(), c.keywords128);
        EXPECT_TRUE(p.title.ends_with(c.titleEnd)) << p.title;
    }
}

TEST(Snapshots, NonsenseSystemVariablesAreAClearError) {
    struct Case {
        const char* what;
        unsigned prog, vars, eLine;
    };
    const Case cases[] = {
        {"PROG after VARS", 30000, 29000, 31000},
        {"VARS after E_LINE", 30000, 31000, 30500},
        {"PROG in ROM", 0x0100, 30000, 30010},
        {"all zero", 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Memory m;
        m.pokeWord(kProgAddress, c.prog);
        m.pokeWord(kVarsAddress, c.vars);
        m.pokeWord(kELineAddress, c.eLine);
        const OpenResult r = openContainerBytes(snapshotFile(m, LIBSPECTRUM_ID_SNAPSHOT_Z80), "bad.z80", "bad.z80");
        EXPECT_FALSE(r.catalogue.has_value());
        EXPECT_EQ(r.error, "bad.z80: no BASIC program in the snapshot's memory");
    }
}

TEST(Snapshots, ReadsNothingBeyondTheMemoryThereIs) {
    // A 16K machine has RAM only up to 0x7FFF.
    std::vector<u8> ram(0x4000, 0);
    ram[kProgAddress - 0x4000 + 1] = 0x7F;       // PROG 0x7F00
    ram[kVarsAddress - 0x4000 + 1] = 0x7F;       // VARS 0x7F00
    ram[kELineAddress - 0x4000] = 0x10;           // E_LINE 0x8010, past the end
    ram[kELineAddress - 0x4000 + 1] = 0x80;
    EXPECT_FALSE(snapshotCatalogue(ram, "x.sna").has_value());
    EXPECT_FALSE(snapshotCatalogue(std::span<const u8>(ram.data(), 100), "x.sna").has_value());
    ram[kELineAddress - 0x4000] = 0x00;           // E_LINE 0x8000: the last byte is the end of RAM
    ASSERT_TRUE(snapshotCatalogue(ram, "x.sna").has_value());
}

// A .sp file holds a stretch of memory after its 38-byte header; the whole
// 48K is the usual. Read without libspectrum, whose reader wrote past the
// memory it allocated.
TEST(Snapshots, SpFilesGiveTheMemoryTheyHold) {
    const Memory memory = Memory::withProgram(23755);
    const std::vector<u8> header = {'S', 'P', 0x00, 0xC0, 0x00, 0x40};
    std::vector<u8> sp = header;
    sp.resize(38, 0);
    sp.insert(sp.end(), memory.ram.begin(), memory.ram.end());
    const OpenResult r = openContainerBytes(sp, "x.sp", "x.sp");
    ASSERT_TRUE(r.catalogue.has_value()) << r.error;
    ASSERT_EQ(r.catalogue->entries.size(), 1u);
    EXPECT_EQ(r.catalogue->entries[0].program.basic, kProgram);
    EXPECT_EQ(r.catalogue->entries[0].program.variables, kVariables);
}

TEST(Snapshots, DamagedSnapshotFilesAreRefused) {
    const std::vector<u8> szx = snapshotFile(Memory::withProgram(23755), LIBSPECTRUM_ID_SNAPSHOT_SZX);
    std::vector<u8> sp(287, 0);  // a .sp header claiming 24832 bytes from 0x6570
    const std::vector<u8> spHeader = {'S', 'P', 0x00, 0x61, 0x70, 0x65};
    std::copy(spHeader.begin(), spHeader.end(), sp.begin());
    struct Case {
        const char* name;
        std::vector<u8> bytes;
        const char* why = " is a damaged snapshot";
    };
    const Case cases[] = {
        {"cut.szx", {szx.begin(), szx.begin() + 40}},
        {"long.sp", sp},
        {"short.sp", {'S', 'P', 0, 0}, ": too short for a .sp snapshot: 4 bytes"},
        {"past-the-top.sp", [] {  // 256 bytes from 0xFF01
            std::vector<u8> top = {'S', 'P', 0x00, 0x01, 0x01, 0xFF};
            top.resize(38 + 256, 0);
            return top;
        }()},
    };
    for (const Case& c : cases) {
        const OpenResult r = openContainerBytes(c.bytes, c.name, c.name);
        EXPECT_FALSE(r.catalogue.has_value()) << c.name;
        EXPECT_EQ(r.error, std::string(c.name) + c.why);
    }
}

}  // namespace

namespace {

TEST(Snapshots, FormatsWithoutASignatureNeedTheirExtension) {
    const std::vector<u8> sna = snapshotFile(Memory::withProgram(23755), LIBSPECTRUM_ID_SNAPSHOT_SNA);
    const std::vector<u8> z80 = snapshotFile(Memory::withProgram(23755), LIBSPECTRUM_ID_SNAPSHOT_Z80);
    const std::vector<u8> zeros(49179, 0);
    struct Case {
        const char* what;
        const std::vector<u8>& bytes;
        const char* name;
        std::string error;  // empty: opens as a snapshot
    };
    const Case cases[] = {
        {".sna named .sna", sna, "game.sna", ""},
        {".sna named otherwise", sna, "game.bin", "game.bin isn't HoBeta Basic file"},
        {"later .z80 named otherwise: its header tells", z80, "game.bin", ""},
        {"zeros", zeros, "zeros.bin", "zeros.bin isn't HoBeta Basic file"},
        {"zeros named .sna: SP in ROM", zeros, "zeros.sna", "zeros.sna is a damaged snapshot"},
    };
    for (const Case& c : cases) {
        const OpenResult r = openContainerBytes(c.bytes, c.name, c.name);
        EXPECT_EQ(r.error, c.error) << c.what;
        if (r.catalogue) {
            EXPECT_EQ(r.catalogue->format, "snapshot") << c.what;
        }
    }
}

}  // namespace
