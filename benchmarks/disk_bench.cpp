// Opening the largest sector images: unpacking a Teledisk file's LZHUF
// stream (noise, the slowest input: a tree walk per byte) and finding the
// sectors of a full two-sided 80-cylinder .udi disk by their marks.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "formats/lzhuf.h"
#include "formats/udi.h"

namespace {

void BM_UnpackNoise300K(benchmark::State& state) {
    std::mt19937 random(7);
    std::vector<u8> packed(300 * 1024);
    for (u8& b : packed) b = static_cast<u8>(random());
    for (auto _ : state) benchmark::DoNotOptimize(lzhuf::expand(packed, 64u * 1024 * 1024));
}
BENCHMARK(BM_UnpackNoise300K)->Unit(benchmark::kMillisecond);

// 160 MFM tracks of 16 sectors, marks and data as a controller writes them
// (CRCs left zero: the reader does not look at them).
std::vector<u8> fullUdi() {
    std::vector<u8> file = {'U', 'D', 'I', '!', 0, 0, 0, 0, 0, 79, 1, 0, 0, 0, 0, 0};
    for (unsigned track = 0; track < 160; ++track) {
        std::vector<u8> bytes(80, 0x4E);
        for (u8 r = 1; r <= 16; ++r) {
            bytes.insert(bytes.end(), {0xA1, 0xA1, 0xA1, 0xFE, static_cast<u8>(track / 2), 0, r, 1, 0, 0});
            bytes.insert(bytes.end(), 22, 0x4E);
            bytes.insert(bytes.end(), {0xA1, 0xA1, 0xA1, 0xFB});
            bytes.insert(bytes.end(), 258, r);
            bytes.insert(bytes.end(), 54, 0x4E);
        }
        bytes.resize(6250, 0x4E);
        file.insert(file.end(), {0, static_cast<u8>(6250 & 0xFF), static_cast<u8>(6250 >> 8)});
        file.insert(file.end(), bytes.begin(), bytes.end());
        file.insert(file.end(), (6250 + 7) / 8, 0);
    }
    const u32 size = static_cast<u32>(file.size());
    for (int i = 0; i < 4; ++i) file[4 + i] = static_cast<u8>(size >> (8 * i));
    const u32 crc = udiCrc(file);
    for (int i = 0; i < 4; ++i) file.push_back(static_cast<u8>(crc >> (8 * i)));
    return file;
}

void BM_ReadFullUdi(benchmark::State& state) {
    const std::vector<u8> file = fullUdi();
    for (auto _ : state) benchmark::DoNotOptimize(readUdi(file));
}
BENCHMARK(BM_ReadFullUdi)->Unit(benchmark::kMillisecond);

}  // namespace
