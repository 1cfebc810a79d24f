// Appends the 15-byte configuration block (display switches and palette) to
// the kelmot executable. Usage: appendcfg FILE B0 B1 ... B14 (hex bytes).
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    constexpr int kBytes = 15;
    if (argc != 2 + kBytes) {
        std::fprintf(stderr, "usage: appendcfg FILE followed by %d hex bytes\n", kBytes);
        return 2;
    }
    unsigned char block[kBytes];
    for (int i = 0; i < kBytes; ++i) {
        char* end = nullptr;
        unsigned long v = std::strtoul(argv[2 + i], &end, 16);
        if (*argv[2 + i] == '\0' || *end != '\0' || v > 0xFF) {
            std::fprintf(stderr, "appendcfg: '%s' is not a byte in hex\n", argv[2 + i]);
            return 2;
        }
        block[i] = static_cast<unsigned char>(v);
    }
    FILE* f = std::fopen(argv[1], "ab");
    if (!f) {
        std::perror(argv[1]);
        return 1;
    }
    bool ok = std::fwrite(block, 1, kBytes, f) == kBytes;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        std::perror(argv[1]);
        return 1;
    }
    return 0;
}
