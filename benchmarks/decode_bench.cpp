// Time of the decoding pass, of laying its lines out and of printing them: a realistic
// program of about 40 KB; the worst cases a HoBeta file allows, 65,535 bytes
// of the shortest lines, their numbers rising or jumping between high and
// low as in damaged and protected files.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "basic/decoder.h"
#include "basic/linebuilder.h"
#include "basic/listing.h"
#include "config/palette.h"
#include "export/print.h"

namespace {

void appendLine(std::vector<u8>& program, unsigned number, const std::vector<u8>& body) {
    program.push_back(static_cast<u8>(number >> 8));
    program.push_back(static_cast<u8>(number & 0xFF));
    program.push_back(static_cast<u8>(body.size() & 0xFF));
    program.push_back(static_cast<u8>(body.size() >> 8));
    program.insert(program.end(), body.begin(), body.end());
}

void appendText(std::vector<u8>& body, const char* text) { body.insert(body.end(), text, text + std::strlen(text)); }

// Digits followed by the hidden integer form of `value`.
void appendNumber(std::vector<u8>& body, unsigned value) {
    appendText(body, std::to_string(value).c_str());
    body.insert(body.end(), {0x0E, 0x00, 0x00, static_cast<u8>(value & 0xFF), static_cast<u8>(value >> 8), 0x00});
}

// A deterministic mix of the kinds of lines a game or utility is made of.
std::vector<u8> realisticProgram(std::size_t targetSize) {
    std::vector<u8> program;
    unsigned number = 10;
    for (unsigned i = 0; program.size() < targetSize; ++i, number += 10) {
        std::vector<u8> body;
        switch (i % 8) {
            case 0:  // REM banner
                body.push_back(0xEA);
                appendText(body, " ---- section of the game: move, draw and score ----");
                break;
            case 1:  // LET x=x+1: IF x>31 THEN LET x=0
                body.push_back(0xF1);
                appendText(body, "x=x+");
                appendNumber(body, 1);
                body.push_back(':');
                body.push_back(0xFA);
                appendText(body, "x>");
                appendNumber(body, 31);
                body.push_back(0xCB);
                body.push_back(0xF1);
                appendText(body, "x=");
                appendNumber(body, 0);
                break;
            case 2:  // PRINT AT y,x; INK 6;"text"
                body.push_back(0xF5);
                body.push_back(0xAC);
                appendText(body, "y,x;");
                body.push_back(0xD9);
                appendNumber(body, 6);
                appendText(body, ";\"SCORE: \";s;\"  LIVES: \";l");
                break;
            case 3:  // PRINT with embedded colour controls
                body.push_back(0xF5);
                body.insert(body.end(), {'"', 0x10, 0x02, 'G', 'A', 'M', 'E', 0x11, 0x07, ' ', 'O', 'V', 'E', 'R', '"'});
                body.insert(body.end(), {';', 0x16, 0x0A, 0x05, '"', '!', '"'});
                break;
            case 4:  // FOR i=1 TO 100 STEP 0.5
                body.push_back(0xEB);
                appendText(body, "i=");
                appendNumber(body, 1);
                body.push_back(0xCC);
                appendNumber(body, 100);
                body.push_back(0xCD);
                appendText(body, "0.5");
                body.insert(body.end(), {0x0E, 0x80, 0x00, 0x00, 0x00, 0x00});
                break;
            case 5:  // RANDOMIZE USR 15619: REM : LOAD "code"
                body.insert(body.end(), {0xF9, 0xC0});
                appendNumber(body, 15619);
                body.insert(body.end(), {':', 0xEA, ':', 0xEF});
                appendText(body, "\"code\"CODE");
                break;
            case 6:  // DATA line of many numbers
                body.push_back(0xE4);
                for (unsigned v = 0; v < 12; ++v) {
                    if (v) body.push_back(',');
                    appendNumber(body, (i * 37 + v * 11) % 256);
                }
                break;
            default:  // GO SUB 9000
                body.push_back(0xED);
                appendNumber(body, 9000);
                break;
        }
        body.push_back(0x0D);
        appendLine(program, number, body);
    }
    return program;
}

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
    const u8 on = state.range(0) ? 1 : 0;
    return DisplayFlags{{on, on, on}};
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
        decodeBasic(program, flags, decoded);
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
        decodeBasic(realistic40K(), flags, decoded);
        benchmark::DoNotOptimize(decoded.lines().size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * realistic40K().size()));
}
BENCHMARK(BM_DecodeOnlyRealistic40K)->ArgName("switchesOn")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Laying the decoded lines out again at a new width, as on a resize.
void BM_LayOutAgainRealistic40K(benchmark::State& state) {
    const DisplayFlags flags = switches(state);
    DecodedProgram decoded;
    decodeBasic(realistic40K(), flags, decoded);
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
        listProgram(realistic40K(), flags, LineBuilder::kNoWrap, listing);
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
