// Time of reading a program's zmakebas text back: every line tokenised
// with its numbers made as the ROM makes them, for the realistic program
// of about 40 KB as --format=zmakebas writes it.
#include <benchmark/benchmark.h>

#include <string>

#include "export/zmakebas.h"
#include "formats/zmakebas_text.h"
#include "program_maker.h"

namespace {

void BM_ReadTextOfRealisticProgram(benchmark::State& state) {
    static const std::string text = zmakebasProgram(realisticProgram(40 * 1024), "bench", std::nullopt).text;
    const std::span<const u8> bytes(reinterpret_cast<const u8*>(text.data()), text.size());
    std::string error;
    for (auto _ : state) {
        auto read = readZmakebasText(bytes, error);
        benchmark::DoNotOptimize(read);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadTextOfRealisticProgram)->Unit(benchmark::kMillisecond);

}  // namespace
