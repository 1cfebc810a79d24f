// Time of renumbering 64 KB of realistic BASIC (a GO SUB on every eighth
// line, every number with its hidden form): the reference walk, the new
// numbers and the program written again.
#include <benchmark/benchmark.h>

#include "analysis/renumber.h"
#include "program_maker.h"

namespace {

void BM_Renumber64K(benchmark::State& state) {
    const std::vector<u8> program = realisticProgram(64 * 1024);
    for (auto _ : state) {
        // From 1 in steps of 1: 64 KB holds more lines than 10,10 numbers below 10000.
        Renumbered made = renumberProgram(program, 10, RenumberSteps{1, 1});
        if (!made.error.empty()) state.SkipWithError(made.error.c_str());
        benchmark::DoNotOptimize(made.basic.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * program.size()));
}
BENCHMARK(BM_Renumber64K)->Unit(benchmark::kMillisecond);

}  // namespace
