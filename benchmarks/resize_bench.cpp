// Time of what a terminal resize costs: laying the 40 KB program out again
// at the new width and drawing the whole screen into the console model.
#include <benchmark/benchmark.h>

#include <memory>

#include "console/conio.h"
#include "console/scripted_driver.h"
#include "program_maker.h"
#include "ui/listing_screen.h"

namespace {

void BM_ResizeRealistic40K(benchmark::State& state) {
    Program program;
    program.basic = realisticProgram(40 * 1024);
    ConfigBlock config;
    config.flags = DisplayFlags{.numbers = true, .codes = true, .comments = true};
    conio::attach(std::make_unique<conio::ScriptedDriver>(80, 25));
    ui::ListingScreen listing(program, config);
    listing.layOut(80, 25);
    listing.viewer().cur = 400;
    bool wide = false;
    for (auto _ : state) {
        wide = !wide;
        conio::resize(wide ? 132 : 80, wide ? 50 : 25);
        listing.layOut(wide ? 132 : 80, wide ? 50 : 25);
        listing.draw();
        benchmark::DoNotOptimize(conio::cellAt(1, 2));
    }
    conio::detach();
}
BENCHMARK(BM_ResizeRealistic40K)->Unit(benchmark::kMillisecond);

}  // namespace
