// Wraps a raw tokenised BASIC program (as `zmakebas -r` writes it) in a
// HoBeta header, the way TR-DOS stores a BASIC file: the program, then the
// autostart marker 0x80 0xAA and the line number, padded to whole sectors.
//
// Usage: mkhobeta [-n NAME] [-a LINE] [-p OLD:NEW]... PROGRAM.raw OUT.hobeta
//
// -p replaces the first run of the hex bytes OLD in the program by NEW (of
// the same length): the way to give a number a hidden value that differs
// from its digits, as protected loaders do.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "basic_file.h"
#include "formats/hobeta.h"

namespace {

std::vector<u8> parseHex(const std::string& text) {
    std::vector<u8> bytes;
    for (std::size_t i = 0; i + 1 < text.size(); i += 2)
        bytes.push_back(static_cast<u8>(std::stoul(text.substr(i, 2), nullptr, 16)));
    return bytes;
}

// "OLD:NEW" in hex; false when malformed or of different lengths.
bool parsePatch(const char* arg, std::pair<std::vector<u8>, std::vector<u8>>& patch) {
    const char* colon = std::strchr(arg, ':');
    if (colon == nullptr) return false;
    patch.first = parseHex(std::string(arg, colon));
    patch.second = parseHex(colon + 1);
    return !patch.first.empty() && patch.first.size() == patch.second.size();
}

}  // namespace

int main(int argc, char** argv) {
    const char* name = "program";
    long autostart = -1;
    std::vector<std::pair<std::vector<u8>, std::vector<u8>>> patches;
    int i = 1;
    for (; i + 1 < argc && argv[i][0] == '-'; i += 2) {
        if (std::strcmp(argv[i], "-n") == 0) {
            name = argv[i + 1];
        } else if (std::strcmp(argv[i], "-a") == 0) {
            autostart = std::strtol(argv[i + 1], nullptr, 10);
        } else if (std::strcmp(argv[i], "-p") == 0) {
            patches.emplace_back();
            if (!parsePatch(argv[i + 1], patches.back())) {
                std::fprintf(stderr, "mkhobeta: bad patch '%s' (want OLDHEX:NEWHEX)\n", argv[i + 1]);
                return 2;
            }
        } else {
            break;
        }
    }
    if (argc - i != 2) {
        std::fprintf(stderr, "usage: mkhobeta [-n NAME] [-a LINE] [-p OLD:NEW]... PROGRAM.raw OUT.hobeta\n");
        return 2;
    }
    std::ifstream in(argv[i], std::ios::binary);
    if (!in) {
        std::perror(argv[i]);
        return 1;
    }
    std::vector<u8> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (data.empty() || data.size() > 65535) {
        std::fprintf(stderr, "mkhobeta: %s: a BASIC program of 1 to 65535 bytes is needed\n", argv[i]);
        return 1;
    }
    for (const auto& [from, to] : patches) {
        auto at = std::search(data.begin(), data.end(), from.begin(), from.end());
        if (at == data.end()) {
            std::fprintf(stderr, "mkhobeta: patch bytes not found in %s\n", argv[i]);
            return 1;
        }
        std::copy(to.begin(), to.end(), at);
    }
    const BasicFile file = basicFile(name, data, autostart);
    HoHdr h{};
    h.file = file.id;
    h.noSex = static_cast<u8>(file.sectors.size() / 256);
    h.checkSum = checkSum(h);
    u8 raw[kHoHdrSize];
    encodeHeader(h, raw);
    std::ofstream out(argv[i + 1], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(raw), sizeof raw);
    out.write(reinterpret_cast<const char*>(file.sectors.data()), static_cast<std::streamsize>(file.sectors.size()));
    out.close();
    if (!out) {
        std::perror(argv[i + 1]);
        return 1;
    }
    return 0;
}
