// The configuration block at the end of the executable, and where it is
// looked for.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>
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
    EXPECT_TRUE(block.flags.numbers);
    EXPECT_TRUE(block.flags.comments);
    EXPECT_EQ(block.palette.colors[0], 0xF3);
    EXPECT_EQ(block.palette.colors[11], 0xFE);
    // The roles name the attributes in the block's order.
    const std::pair<Role, u8> byRole[] = {
        {Role::Text, 0xF3}, {Role::ControlName, 0xF8}, {Role::BarLabel, 0xFA},
        {Role::Title, 0xFB}, {Role::Dialog, 0xFD}, {Role::Field, 0xFE}};
    for (const auto& [role, attr] : byRole)
        EXPECT_EQ(block.palette[role], attr) << static_cast<int>(role);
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
    block.flags.numbers = true;
    block.palette.colors[0] = 0x17;
    EXPECT_FALSE(readConfigBlock("/nonexistent/kelmot", block));
    fs::path tiny = fs::path(testing::TempDir()) / "kelmot-tiny";
    writeAll(tiny, {1, 2, 3});
    EXPECT_FALSE(readConfigBlock(tiny.c_str(), block));
    EXPECT_TRUE(block.flags.numbers);
    EXPECT_FALSE(block.flags.codes);
    EXPECT_EQ(block.palette.colors[0], 0x17);
}

// The first three bytes are the switches for numbers, codes and comments,
// in that order; any byte but 0 turns one on.
TEST(ConfigBlock, SwitchBytesInTheirOrderAnyNonZeroIsOn) {
    struct Case {
        std::vector<u8> switchBytes;
        bool numbers, codes, comments;
    };
    const Case cases[] = {
        {{0x00, 0x00, 0x00}, false, false, false},
        {{0xFF, 0x00, 0x00}, true, false, false},
        {{0x00, 0x01, 0x00}, false, true, false},
        {{0x00, 0x00, 0x80}, false, false, true},
        {{0x07, 0xFF, 0x00}, true, true, false},
    };
    const fs::path file = fs::path(testing::TempDir()) / "kelmot-switches";
    for (const Case& c : cases) {
        std::vector<u8> bytes = {'x', 'y'};  // something before the block
        bytes.insert(bytes.end(), c.switchBytes.begin(), c.switchBytes.end());
        bytes.resize(2 + kConfigBlockSize, 0x17);
        writeAll(file, bytes);
        ConfigBlock block;
        ASSERT_TRUE(readConfigBlock(file.c_str(), block));
        EXPECT_EQ(block.flags.numbers, c.numbers) << testing::PrintToString(c.switchBytes);
        EXPECT_EQ(block.flags.codes, c.codes) << testing::PrintToString(c.switchBytes);
        EXPECT_EQ(block.flags.comments, c.comments) << testing::PrintToString(c.switchBytes);
    }
}

TEST(ConfigBlock, PathFromTheCommandName) {
    EXPECT_EQ(configPathFor("./build/kelmot"), "./build/kelmot");
    EXPECT_EQ(configPathFor("/usr/bin/kelmot"), "/usr/bin/kelmot");
    // Found through the search path: a file of that name in the current
    // directory must not be taken for the program.
    EXPECT_EQ(configPathFor("kelmot"), "/proc/self/exe");
}

}  // namespace
