// Time of following a jump: selecting the first target on the screen,
// bringing the line it lands on to the top and drawing the whole screen
// into the console model, on 64 KB of nothing but jumps.
#include <benchmark/benchmark.h>

#include <memory>

#include "console/conio.h"
#include "console/scripted_driver.h"
#include "program_maker.h"
#include "ui/listing_screen.h"

namespace {

// Lines of "GO TO n" (every other one VAL "n") to lines spread over the
// whole program, a third of them missing, until 64 KB are filled.
std::vector<u8> jumpsProgram64K() {
    constexpr std::size_t kSize = 64 * 1024;
    constexpr u8 kGoTo = 236, kVal = 176;
    std::vector<u8> program;
    unsigned seed = 12345;
    // Every third number is left out: 1, 2, 4, 5, 7, ...; up to 9000 or so.
    for (unsigned i = 0; program.size() + 16 < kSize; ++i) {
        seed = seed * 1103515245u + 12345u;
        const unsigned target = (seed >> 8) % 9000 + 1;
        std::vector<u8> body = {kGoTo};
        if (i % 2 == 0) {
            body.push_back(kVal);
            appendText(body, ("\"" + std::to_string(target) + "\"").c_str());
        } else {
            appendNumber(body, target);
        }
        body.push_back(0x0D);
        appendLine(program, i + i / 2 + 1, body);
    }
    return program;
}

void BM_FollowJump64K(benchmark::State& state) {
    Program program;
    program.basic = jumpsProgram64K();
    ConfigBlock config;
    config.flags = DisplayFlags{.numbers = true, .codes = true, .comments = true};
    conio::attach(std::make_unique<conio::ScriptedDriver>(80, 25));
    ui::ListingScreen listing(program, config);
    listing.layOut(80, 25);
    listing.draw();
    for (auto _ : state) {
        listing.onKey(conio::kTab);
        listing.onKey(conio::kEnter);
        listing.draw();
        benchmark::DoNotOptimize(conio::cellAt(1, 2));
    }
    state.counters["lines"] = static_cast<double>(listing.viewer().programLines);
    conio::detach();
}
BENCHMARK(BM_FollowJump64K)->Unit(benchmark::kMillisecond);

}  // namespace
