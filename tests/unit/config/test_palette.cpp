// The configuration block at the end of the executable, and where it is
// looked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "config/palette.h"
#include "app/startup.h"

namespace fs = std::filesystem;

namespace {

std::vector<u8> readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const fs::path& p, const std::vector<u8>& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(ConfigBlock, ReadFromACopyOfTheExecutableWithOtherBytes) {
    std::vector<u8> exe = readAll(KELMOT_BINARY);
    ASSERT_GT(exe.size(), kConfigBlockSize);
    for (std::size_t i = 0; i < kConfigBlockSize; ++i)
        exe[exe.size() - kConfigBlockSize + i] = static_cast<u8>(0xF0 + i);
    fs::path copy = fs::path(testing::TempDir()) / "kelmot-copy";
    writeAll(copy, exe);

    ConfigBlock block;
    ASSERT_TRUE(readConfigBlock(copy.c_str(), block));
    EXPECT_EQ(block.flags.flag[0], 0xF0);
    EXPECT_EQ(block.flags.flag[2], 0xF2);
    EXPECT_EQ(block.palette.colors[0], 0xF3);
    EXPECT_EQ(block.palette.colors[11], 0xFE);
}

TEST(ConfigBlock, ShippedBlockIsReadable) {
    ConfigBlock block;
    ASSERT_TRUE(readConfigBlock(KELMOT_BINARY, block));
    // Every palette entry used for text must be visible: foreground differs
    // from background.
    const u8* colors = block.palette.colors;
    for (int i = 0; i < 12; ++i)
        EXPECT_NE(colors[i] & 0x0F, (colors[i] >> 4) & 0x0F) << "colors[" << i << "]";
}

TEST(ConfigBlock, MissingOrShortFileIsRefusedAndLeavesValues) {
    ConfigBlock block;
    block.flags.flag[0] = 7;
    block.palette.colors[0] = 0x17;
    EXPECT_FALSE(readConfigBlock("/nonexistent/kelmot", block));
    fs::path tiny = fs::path(testing::TempDir()) / "kelmot-tiny";
    writeAll(tiny, {1, 2, 3});
    EXPECT_FALSE(readConfigBlock(tiny.c_str(), block));
    EXPECT_EQ(block.flags.flag[0], 7);
    EXPECT_EQ(block.palette.colors[0], 0x17);
}

TEST(ConfigBlock, ToggleGoesBetweenOffAndOne) {
    u8 f = 0xFF;
    toggleFlag(f);
    EXPECT_EQ(f, 0);
    toggleFlag(f);
    EXPECT_EQ(f, 1);
}

TEST(ConfigBlock, PathFromTheCommandName) {
    EXPECT_EQ(configPathFor("./build/kelmot"), "./build/kelmot");
    EXPECT_EQ(configPathFor("/usr/bin/kelmot"), "/usr/bin/kelmot");
    // Found through the search path: a file of that name in the current
    // directory must not be taken for the program.
    EXPECT_EQ(configPathFor("kelmot"), "/proc/self/exe");
}

}  // namespace
