// Tape files whose blocks hold the signal rather than its bytes give
// their programs, as a recording does: a TZX file of a CSW recording (0x18),
// of generalised data (0x19) and of a pulse sequence, a PZX file of pulses
// alone, each made here from the ROM's signal of a real program; a turbo
// TZX block beside a recorded one keeps its bytes and its timings; and a
// recording's blocks become a tape file's again, at their own speed.
#include <gtest/gtest.h>

#include <cmath>

#include "container_helpers.h"
#include "formats/pzx.h"
#include "formats/tape.h"
#include "formats/tzx.h"
#include "sound/pulse_list.h"
#include "sound/signal_tape.h"
#include "sound/tape_signal.h"

using namespace containers;

namespace {

std::vector<u8> le(u32 value, std::size_t bytes) {
    std::vector<u8> out;
    for (std::size_t i = 0; i < bytes; ++i) out.push_back(static_cast<u8>(value >> (8 * i)));
    return out;
}

// A program's header and data blocks, and the pulses the ROM plays them as.
struct RomTape {
    std::vector<u8> basic = zmakebasProgram("signal", "10 PRINT \"from the signal\"\n20 GO TO 10\n");
    std::vector<TapeBlock> blocks;
    std::vector<Pulse> pulses;
    RomTape() {
        Program program;
        program.basic = basic;
        for (std::vector<u8>& b : tapeBlocksOfProgram(program, "signal")) blocks.push_back(romBlock(std::move(b)));
        PulseList list;
        playTape(blocks, list);
        pulses = list.pulses;
    }
};

// The catalogue's one program is `tape`'s, read whole from its signal.
void expectProgramRead(const Catalogue& catalogue, const RomTape& tape) {
    ASSERT_EQ(catalogue.entries.size(), 1u) << formatCatalogue(catalogue);
    const CatalogueEntry& e = catalogue.entries[0];
    EXPECT_EQ(e.program.basic, tape.basic);
    ASSERT_EQ(e.recorded.size(), 2u);
    EXPECT_TRUE(e.recorded[0].whole()) << e.recorded[0].damage;
    EXPECT_TRUE(e.recorded[1].whole()) << e.recorded[1].damage;
    EXPECT_TRUE(e.program.doubtful.empty());
}

std::vector<u8> tzxFile(const std::vector<std::vector<u8>>& blocks) {
    std::vector<u8> file = {'Z', 'X', 'T', 'a', 'p', 'e', '!', 0x1A, 1, 20};
    for (const auto& b : blocks) file.insert(file.end(), b.begin(), b.end());
    return file;
}

TEST(SignalTape, TzxCswRecordingGivesItsProgram) {
    const RomTape tape;
    // Each pulse as a run of samples at 44.1 kHz, counted from the start so
    // that no rounding carries; a silence as one long run.
    std::vector<u8> runs;
    double t = 0;
    long before = 0;
    for (const Pulse& p : tape.pulses) {
        t += p.tstates;
        const long at = std::lround(t * 44100 / 3.5e6);
        const u32 samples = static_cast<u32>(std::max(1L, at - before));
        before = at;
        if (samples < 256) runs.push_back(static_cast<u8>(samples));
        else runs.insert(runs.end(), {0, u8(samples), u8(samples >> 8), u8(samples >> 16), u8(samples >> 24)});
    }
    const std::vector<u8> csw = concat({{0x18}, le(static_cast<u32>(10 + runs.size()), 4), le(1000, 2), le(44100, 3), {1},
                                        le(static_cast<u32>(tape.pulses.size()), 4), runs});
    expectProgramRead(tapeCatalogueOf(readTzx(tzxFile({csw}))), tape);
}

// A generalised data block of one ROM block: pilot and sync as symbols of
// one pulse each, the data as two symbols of two pulses.
std::vector<u8> generalised(const std::vector<u8>& bytes) {
    const u32 pilot = bytes[0] < 0x80 ? kRomHeaderPilotPulses : kRomDataPilotPulses;
    const std::vector<u8> pilotTable = concat({{0}, le(2168, 2), {0}, le(667, 2), {0}, le(735, 2)});
    const std::vector<u8> pilotStream = concat({{0}, le(pilot, 2), {1}, le(1, 2), {2}, le(1, 2)});
    const std::vector<u8> dataTable = concat({{0}, le(855, 2), le(855, 2), {0}, le(1710, 2), le(1710, 2)});
    const std::vector<u8> body = concat({le(1000, 2), le(3, 4), {1, 3}, le(static_cast<u32>(bytes.size() * 8), 4), {2, 2},
                                         pilotTable, pilotStream, dataTable, bytes});
    return concat({{0x19}, le(static_cast<u32>(body.size()), 4), body});
}

TEST(SignalTape, ADataBlockBesideARecordedOneKeepsItsBytesAndTimings) {
    // The header as a turbo block, then the data block as generalised data.
    const RomTape tape;
    const std::vector<u8>& header = tape.blocks[0].bytes;
    const std::vector<u8> turbo = concat({{0x11}, le(1500, 2), le(400, 2), le(450, 2), le(500, 2), le(1000, 2), le(2000, 2),
                                          {8}, le(1000, 2), le(static_cast<u32>(header.size()), 3), header});
    const Catalogue catalogue = tapeCatalogueOf(readTzx(tzxFile({turbo, generalised(tape.blocks[1].bytes)})));
    expectProgramRead(catalogue, tape);
    const std::vector<RecordedBlock>& blocks = catalogue.entries[0].recorded;
    EXPECT_EQ(blocks[0].number, 1u);
    EXPECT_EQ(blocks[1].number, 2u);
    EXPECT_EQ(blocks[0].timings, "pilot 1500, sync 400/450, bits 500/1000 T-states");
    EXPECT_TRUE(blocks[1].timings.empty()) << blocks[1].timings;
    // The header's pilot, sync, bits and second of pause come first.
    EXPECT_NEAR(blocks[1].atSeconds, (1500.0 * 2000 + 850 + header.size() * 8 * 1500.0) / 3.5e6 + 1.0, 0.05);
}

TEST(SignalTape, TzxGeneralisedDataGivesItsProgram) {
    const RomTape tape;
    expectProgramRead(tapeCatalogueOf(readTzx(tzxFile({generalised(tape.blocks[0].bytes), generalised(tape.blocks[1].bytes)}))),
                      tape);
}

// A PZX block: its tag and size, then `body`.
std::vector<u8> pzxBlock(const char* tag, const std::vector<u8>& body) {
    return concat({std::vector<u8>(tag, tag + 4), le(static_cast<u32>(body.size()), 4), body});
}

TEST(SignalTape, PzxOfPulsesAloneGivesItsProgram) {
    const RomTape tape;
    std::vector<u8> file = pzxBlock("PZXT", {1, 0});
    std::vector<u8> puls;
    const auto flush = [&] {
        if (!puls.empty()) file = concat({file, pzxBlock("PULS", puls)});
        puls.clear();
    };
    for (const Pulse& p : tape.pulses) {
        if (p.silence) {
            flush();
            file = concat({file, pzxBlock("PAUS", le(static_cast<u32>(p.tstates), 4))});
        } else {
            puls = concat({puls, le(static_cast<u32>(p.tstates), 2)});
        }
    }
    flush();
    expectProgramRead(tapeCatalogueOf(readPzx(file)), tape);
}

TEST(SignalTape, TzxPulseSequencesGiveTheirProgram) {
    // The whole signal as pulse sequences of 255, no data block after them.
    const RomTape tape;
    std::vector<std::vector<u8>> blocks;
    std::vector<u16> pulses;
    const auto flush = [&] {
        for (std::size_t from = 0; from < pulses.size(); from += 255) {
            const std::size_t n = std::min<std::size_t>(255, pulses.size() - from);
            std::vector<u8> b = {0x13, static_cast<u8>(n)};
            for (std::size_t i = 0; i < n; ++i) b = concat({b, le(pulses[from + i], 2)});
            blocks.push_back(b);
        }
        pulses.clear();
    };
    for (const Pulse& p : tape.pulses) {
        if (p.silence) {
            flush();
            blocks.push_back(concat({{0x20}, le(static_cast<u32>(p.tstates / 3500), 2)}));
        } else {
            pulses.push_back(static_cast<u16>(p.tstates));
        }
    }
    flush();
    expectProgramRead(tapeCatalogueOf(readTzx(tzxFile(blocks))), tape);
}

TEST(SignalTape, ARecordingsBlocksBecomeATapesAtTheirOwnSpeed) {
    const RomTape tape;
    DecodedBlock rom;
    rom.bytes = tape.blocks[0].bytes;
    rom.pauseAfterMs = 1000;
    DecodedBlock turbo;
    turbo.bytes = tape.blocks[1].bytes;
    turbo.timings = BlockTimings{.pilot = 1400, .sync1 = 400, .sync2 = 410, .zero = 400, .one = 800, .pilotPulses = 2000};
    turbo.pauseAfterMs = 0;
    const std::vector<TapeBlock> blocks = tapeBlocksOf(std::vector<DecodedBlock>{rom, turbo});
    ASSERT_EQ(blocks.size(), 2u);
    EXPECT_TRUE(playsAsRom(blocks[0]));
    EXPECT_EQ(blocks[0].pause, kOneSecond);
    EXPECT_EQ(blocks[1].pulses, (std::vector<PulseRun>{{1400, 2000}, {400, 1}, {410, 1}}));
    EXPECT_EQ(blocks[1].zero, (std::vector<u16>{400, 400}));
    EXPECT_EQ(blocks[1].one, (std::vector<u16>{800, 800}));
    EXPECT_EQ(blocks[1].bytes, turbo.bytes);
    EXPECT_EQ(timingsOf(blocks[1]), "pilot 1400, sync 400/410, bits 400/800 T-states");
}

}  // namespace
