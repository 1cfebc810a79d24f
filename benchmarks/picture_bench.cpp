// Pictures: a SCREEN$ made into a PNG (what --format=png spends on one
// screen), and the picture screen drawn at 80x25, scaled down, and at full
// size in a large terminal (drawing into the console model, no terminal).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "config/palette.h"
#include "console/conio.h"
#include "console/scripted_driver.h"
#include "picture/png.h"
#include "ui/picture_screen.h"

namespace {

// A busy screen: every byte of the bitmap different, every colour, some
// BRIGHT and FLASH.
std::vector<u8> busyScreen() {
    std::vector<u8> bytes(picture::kScreenSize);
    u32 seed = 12345;
    for (u8& b : bytes) {
        seed = seed * 1103515245 + 12345;
        b = static_cast<u8>(seed >> 16);
    }
    return bytes;
}

void BM_PngOfOneScreen(benchmark::State& state) {
    const picture::ScreenPicture screen = *picture::screenPictureOf(busyScreen());
    for (auto _ : state) benchmark::DoNotOptimize(picture::screenPng(screen));
}
BENCHMARK(BM_PngOfOneScreen)->Unit(benchmark::kMillisecond);

void drawPicture(benchmark::State& state, int width, int height, bool fullSize) {
    const std::vector<u8> bytes = busyScreen();
    conio::attach(std::make_unique<conio::ScriptedDriver>(width, height));
    ConfigBlock config;
    ui::PictureScreen screen(bytes, "busy", config.palette);
    screen.layOut(width, height);
    if (fullSize) screen.zoom();
    for (auto _ : state) {
        screen.draw();
        benchmark::DoNotOptimize(conio::cellAt(1, 2));
    }
    conio::detach();
}

void BM_PictureScreenAt80x25(benchmark::State& state) { drawPicture(state, 80, 25, false); }
BENCHMARK(BM_PictureScreenAt80x25)->Unit(benchmark::kMillisecond);

void BM_PictureScreenFullSizeAt260x100(benchmark::State& state) { drawPicture(state, 260, 100, false); }
BENCHMARK(BM_PictureScreenFullSizeAt260x100)->Unit(benchmark::kMillisecond);

void BM_PictureScreenZoomedAt80x25(benchmark::State& state) { drawPicture(state, 80, 25, true); }
BENCHMARK(BM_PictureScreenZoomedAt80x25)->Unit(benchmark::kMillisecond);

}  // namespace
