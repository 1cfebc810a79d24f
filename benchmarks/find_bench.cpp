// --find on one program: decoding, searching and (for the lines that
// match) laying out, as each program of each file searched costs. Over a
// collection this is most of the work beside reading the files: 1,000
// small containers should take well under a second.
#include <benchmark/benchmark.h>

#include "app/find_text.h"
#include "program_maker.h"

namespace {

Program programOf(std::size_t size) {
    Program program;
    program.basic = realisticProgram(size);
    return program;
}

// Arg: the program's size in bytes; a pattern that matches few lines and
// one that matches many, as text and as a regular expression.
void runFind(benchmark::State& state, const char* pattern, bool regex) {
    const Program program = programOf(static_cast<std::size_t>(state.range(0)));
    const app::LineFinder finder(pattern, regex);
    std::size_t found = 0;
    for (auto _ : state) {
        found = finder.find(program, DisplayFlags{}, nullptr).size();
        benchmark::DoNotOptimize(found);
    }
    state.counters["matchingLines"] = static_cast<double>(found);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * program.basic.size()));
}

void BM_FindText(benchmark::State& state) { runFind(state, "poke 23606", false); }
BENCHMARK(BM_FindText)->ArgName("bytes")->Arg(2 * 1024)->Arg(40 * 1024)->Unit(benchmark::kMicrosecond);

void BM_FindTextManyLines(benchmark::State& state) { runFind(state, "print", false); }
BENCHMARK(BM_FindTextManyLines)->ArgName("bytes")->Arg(40 * 1024)->Unit(benchmark::kMicrosecond);

void BM_FindRegex(benchmark::State& state) { runFind(state, "usr *[0-9]+", true); }
BENCHMARK(BM_FindRegex)->ArgName("bytes")->Arg(2 * 1024)->Arg(40 * 1024)->Unit(benchmark::kMicrosecond);

}  // namespace
