#include "config/palette.h"

#include <cstdio>
#include <memory>

bool readConfigBlock(const char* path, ConfigBlock& out) {
    std::unique_ptr<FILE, int (*)(FILE*)> cfgFile(std::fopen(path, "rb"), std::fclose);
    if (!cfgFile) return false;
    u8 block[kConfigBlockSize];
    if (std::fseek(cfgFile.get(), -static_cast<long>(kConfigBlockSize), SEEK_END) != 0 ||
        std::fread(block, 1, sizeof block, cfgFile.get()) != sizeof block)
        return false;
    // The switch bytes, in the order numbers, codes, comments; non-zero is on.
    out.flags.numbers = block[0] != 0;
    out.flags.codes = block[1] != 0;
    out.flags.comments = block[2] != 0;
    for (std::size_t i = 0; i < kRoleCount; ++i) out.palette.colors[i] = block[3 + i];
    return true;
}
