// Time of the decoding pass, of laying its lines out and of printing them: a realistic
// program of about 40 KB; the worst cases a HoBeta file allows, 65,535 bytes
// of the shortest lines, their numbers rising or jumping between high and
// low as in damaged and protected files. Also the hidden-number audit and
// the line-number references of the realistic program.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "analysis/references.h"
#include "basic/audit.h"
#include "basic/decoder.h"
#include "basic/linebuilder.h"
#include "basic/listing.h"
#include "basic/search.h"
#include "config/palette.h"
#include "export/print.h"
#include "program_maker.h"

namespace {

// Lines of declared length 2 ("PRINT" and ENTER), 6 bytes each, to 65,535
// bytes; numbered 0, 1, 2, ... or, alternating, 65535, 0, 65534, 1, ...
std::vector<u8> shortestLines(bool alternating) {
    std::vector<u8> program;
    for (unsigned n = 0; program.size() + 6 <= 65535; ++n) {
        const unsigned number = !alternating ? n : n % 2 ? n / 2 : 65535 - n / 2;
        appendLine(program, number, {0xF5, 0x0D});
    }
    program.resize(65535, 0);  // the last 3 bytes are too few for a header
    return program;
}

DisplayFlags switches(benchmark::State& state) {
    const bool on = state.range(0) != 0;
    return DisplayFlags{.numbers = on, .codes = on, .comments = on};
}

void report(benchmark::State& state, const std::vector<u8>& program, const Listing& listing) {
    state.counters["displayLines"] = static_cast<double>(listing.list.size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * program.size()));
}

// Decoding and laying out at 80 columns, as at start and on F3/F4/F8.
void runPasses(benchmark::State& state, const std::vector<u8>& program) {
    const DisplayFlags flags = switches(state);
    DecodedProgram decoded;
    Listing listing;
    for (auto _ : state) {
        decodeBasic(program, spectrum48(), flags, decoded);
        layOut(decoded, 80, listing);
        benchmark::DoNotOptimize(listing.list.size());
    }
    report(state, program, listing);
}

const std::vector<u8>& realistic40K() {
    static const std::vector<u8> program = realisticProgram(40 * 1024);
    return program;
}

void BM_DecodeRealistic40K(benchmark::State& state) { runPasses(state, realistic40K()); }
BENCHMARK(BM_DecodeRealistic40K)->ArgName("switchesOn")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The decoding alone, without a layout.
void BM_DecodeOnlyRealistic40K(benchmark::State& state) {
    const DisplayFlags flags = switches(state);
    DecodedProgram decoded;
    for (auto _ : state) {
        decodeBasic(realistic40K(), spectrum48(), flags, decoded);
        benchmark::DoNotOptimize(decoded.lines().size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * realistic40K().size()));
}
BENCHMARK(BM_DecodeOnlyRealistic40K)->ArgName("switchesOn")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The same program read in each BASIC Kelmot knows (argument: the
// DialectId): every dialect's pass should take within a tenth of the 48K's.
void BM_DecodeRealistic40KInDialect(benchmark::State& state) {
    const Dialect* dialect = findDialect(static_cast<DialectId>(state.range(0)));
    if (!dialect) {
        state.SkipWithError("no such dialect in this build");
        return;
    }
    const DisplayFlags flags{.comments = true};
    DecodedProgram decoded;
    for (auto _ : state) {
        decodeBasic(realistic40K(), *dialect, flags, decoded);
        benchmark::DoNotOptimize(decoded.lines().size());
    }
    state.SetLabel(std::string(dialect->name));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * realistic40K().size()));
}
BENCHMARK(BM_DecodeRealistic40KInDialect)
    ->ArgName("dialect")
    ->DenseRange(static_cast<int>(DialectId::Spectrum48), static_cast<int>(DialectId::Zx81))
    ->Unit(benchmark::kMillisecond);

// Laying the decoded lines out again at a new width, as on a resize.
void BM_LayOutAgainRealistic40K(benchmark::State& state) {
    const DisplayFlags flags = switches(state);
    DecodedProgram decoded;
    decodeBasic(realistic40K(), spectrum48(), flags, decoded);
    Listing listing;
    int width = 80;
    for (auto _ : state) {
        width = width == 80 ? 132 : 80;
        layOut(decoded, width, listing);
        benchmark::DoNotOptimize(listing.list.size());
    }
    report(state, realistic40K(), listing);
}
BENCHMARK(BM_LayOutAgainRealistic40K)->ArgName("switchesOn")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Every number of the program read and compared with its hidden value.
void BM_AuditRealistic40K(benchmark::State& state) {
    std::size_t lying = 0;
    for (auto _ : state) {
        lying = auditProgram(realistic40K()).size();
        benchmark::DoNotOptimize(lying);
    }
    state.counters["lying"] = static_cast<double>(lying);
    state.counters["numbers"] = static_cast<double>(programNumbers(realistic40K()).size());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * realistic40K().size()));
}
BENCHMARK(BM_AuditRealistic40K)->Unit(benchmark::kMillisecond);

// The same program with every hidden value changed: each number lies and is
// reported, its value printed.
void BM_AuditAllLying40K(benchmark::State& state) {
    static const std::vector<u8> program = [] {
        std::vector<u8> p = realistic40K();
        for (const AuditEntry& e : programNumbers(p)) p[e.marker + 3] ^= 0x01;
        return p;
    }();
    std::size_t lying = 0;
    for (auto _ : state) {
        lying = auditProgram(program).size();
        benchmark::DoNotOptimize(lying);
    }
    state.counters["lying"] = static_cast<double>(lying);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * program.size()));
}
BENCHMARK(BM_AuditAllLying40K)->Unit(benchmark::kMillisecond);

// Every line-number reference of the realistic program, with the index of
// the lines they land on, as --xref and the viewer's jumps need them.
void BM_ReferencesRealistic40K(benchmark::State& state) {
    std::size_t references = 0;
    for (auto _ : state) {
        references = collectReferences(realistic40K()).references.size();
        benchmark::DoNotOptimize(references);
    }
    state.counters["references"] = static_cast<double>(references);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * realistic40K().size()));
}
BENCHMARK(BM_ReferencesRealistic40K)->Unit(benchmark::kMillisecond);

void BM_DecodeShortestLines64K(benchmark::State& state) {
    static const std::vector<u8> program = shortestLines(false);
    runPasses(state, program);
}
BENCHMARK(BM_DecodeShortestLines64K)->ArgName("switchesOn")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DecodeAlternatingNumbers64K(benchmark::State& state) {
    static const std::vector<u8> program = shortestLines(true);
    runPasses(state, program);
}
BENCHMARK(BM_DecodeAlternatingNumbers64K)->ArgName("switchesOn")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// What --print does after loading: decode, lay out without wrapping, and
// turn the display lines into UTF-8 text, with or without colours.
void BM_PrintRealistic40K(benchmark::State& state) {
    const DisplayFlags flags = switches(state);
    Palette palette;
    for (u8 i = 0; i < 12; ++i) palette.colors[i] = static_cast<u8>(0x10 + i);
    const Palette* colours = state.range(1) ? &palette : nullptr;
    Listing listing;
    std::size_t bytes = 0;
    for (auto _ : state) {
        listProgram(realistic40K(), spectrum48(), flags, LineBuilder::kNoWrap, listing);
        std::string text;
        appendPrinted(listing.list, colours, text);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["outputBytes"] = static_cast<double>(bytes);
    report(state, realistic40K(), listing);
}
BENCHMARK(BM_PrintRealistic40K)
    ->ArgNames({"switchesOn", "colour"})
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// Find-next over the whole 40 KB listing: a text that stands only near the
// end, looked for from the top (the text index is built once, as the
// viewer does on the first search after a decoding pass).
void BM_FindNextRealistic40K(benchmark::State& state) {
    DecodedProgram decoded;
    decodeBasic(realistic40K(), spectrum48(), DisplayFlags{.numbers = true, .codes = true, .comments = true}, decoded);
    TextIndex index;
    index.build(decoded);
    const TextPos end{index.lines() - 1, 0};
    for (auto _ : state) {
        bool wrapped = false;
        benchmark::DoNotOptimize(index.find("gO sUb 9000", end, false, wrapped));
        benchmark::DoNotOptimize(index.find("no such text", {}, true, wrapped));
    }
}
BENCHMARK(BM_FindNextRealistic40K)->Unit(benchmark::kMillisecond);

void BM_SearchIndexRealistic40K(benchmark::State& state) {
    DecodedProgram decoded;
    decodeBasic(realistic40K(), spectrum48(), DisplayFlags{.numbers = true, .codes = true, .comments = true}, decoded);
    TextIndex index;
    for (auto _ : state) {
        index.build(decoded);
        benchmark::DoNotOptimize(index.lines());
    }
}
BENCHMARK(BM_SearchIndexRealistic40K)->Unit(benchmark::kMillisecond);

}  // namespace
