// Time of disassembling a 40 KB block (code of every table, as random bytes
// give it), and of finding the code REMs and the USR targets of the
// realistic 40 KB program.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "analysis/disassembler.h"
#include "analysis/machine_code.h"
#include "program_maker.h"

namespace {

constexpr std::size_t kBlockSize = 40 * 1024;

void BM_Disassemble40K(benchmark::State& state) {
    std::mt19937 random(19);
    std::vector<u8> block(kBlockSize);
    for (u8& b : block) b = static_cast<u8>(random());
    for (auto _ : state) benchmark::DoNotOptimize(disassemble(block, 23867));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * block.size()));
}
BENCHMARK(BM_Disassemble40K)->Unit(benchmark::kMillisecond);

void BM_CodeRemsAndUsrTargets(benchmark::State& state) {
    Program program;
    program.basic = realisticProgram(kBlockSize);
    program.prog = kProgForTrdos;
    for (auto _ : state) {
        benchmark::DoNotOptimize(codeRems(program));
        benchmark::DoNotOptimize(usrCalls(program.basic));
    }
}
BENCHMARK(BM_CodeRemsAndUsrTargets)->Unit(benchmark::kMillisecond);

}  // namespace
