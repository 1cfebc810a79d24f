// Time of disassembling a 40 KB block (code of every table, as random bytes
// give it), of finding the code REMs and the USR targets of the realistic
// 40 KB program, of tracing and labelling 48 KB of code (goal: 10 ms), and
// of writing the realistic program as assembler source (goal: 5 ms).
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "analysis/code_flow.h"
#include "analysis/disassembler.h"
#include "analysis/machine_code.h"
#include "export/asm_source.h"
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

// Code from 16384 to the top of memory, entered every 64 bytes (random
// bytes end paths soon, so that most of them are reached this way), and
// every path followed to its end.
void BM_Trace48K(benchmark::State& state) {
    constexpr std::size_t kCode = 48 * 1024;
    std::mt19937 random(29);
    std::vector<u8> code(kCode);
    for (u8& b : code) b = static_cast<u8>(random());
    std::vector<u16> entries;
    for (std::size_t at = 0; at < kCode; at += 64) entries.push_back(static_cast<u16>(0x4000 + at));
    for (auto _ : state) benchmark::DoNotOptimize(traceCode(code, 0x4000, entries));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * code.size()));
}
BENCHMARK(BM_Trace48K)->Unit(benchmark::kMillisecond);

void BM_AsmOfTheRealisticProgram(benchmark::State& state) {
    Program program;
    program.basic = realisticProgram(kBlockSize);
    program.prog = kProgForTrdos;
    for (auto _ : state) benchmark::DoNotOptimize(asmSource(program));
}
BENCHMARK(BM_AsmOfTheRealisticProgram)->Unit(benchmark::kMillisecond);

}  // namespace
