// What a refused file tells the modes that read several files: whether it
// is a Spectrum file at all (by its content or its name's extension), and
// the --force hint where --force would open it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "container_helpers.h"
#include "formats/detect.h"

namespace {

using containers::fixtures;
using containers::makeImage;
using containers::readFile;

std::vector<u8> withByte(std::vector<u8> bytes, std::size_t at, u8 value) {
    bytes.at(at) = value;
    return bytes;
}

TEST(Refusals, TellSpectrumFilesFromForeignOnesAndHintAtForce) {
    const std::vector<u8> hobeta = readFile(fixtures().path("menu.hobeta"));
    const std::vector<u8> badSum = withByte(hobeta, 15, static_cast<u8>(hobeta[15] ^ 0xFF));
    // A header whose checksum holds, for a CODE file: a Spectrum file, not BASIC.
    // Type 'B' becomes 'C': the byte sum grows by one, the checksum by 257.
    const unsigned sum = (hobeta[15] | hobeta[16] << 8) + 257u;
    const std::vector<u8> code =
        withByte(withByte(withByte(hobeta, 8, 'C'), 15, static_cast<u8>(sum)), 16, static_cast<u8>(sum >> 8));
    const std::vector<u8> plus3 = readFile(makeImage("p3", "refused.p3", "-x menu.raw"));
    const std::vector<u8> text = {'h', 'e', 'l', 'l', 'o', '\n'};
    struct Case {
        const char* what;
        std::vector<u8> bytes;
        const char* name;
        bool foreign;
        std::string hint;
    };
    const Case cases[] = {
        {"a HoBeta checksum off", badSum, "game.$B", false, ": its header checksum is wrong (--force opens it anyway)"},
        {"... under any name", badSum, "game.bin", false, ": its header checksum is wrong (--force opens it anyway)"},
        {"a HoBeta CODE file", code, "game.bin", false, ""},
        {"a +3DOS checksum off", plus3, "game.bin", false, " (--force opens it anyway)"},
        {"text named .udi", text, "disk.udi", false, ""},
        {"text named .tzx.gz's inner name", text, "game.tzx", false, ""},
        {"text named as a HoBeta file", text, "game.!C", false, ""},
        {"text", text, "readme.txt", true, ""},
        {"text without an extension", text, "README", true, ""},
    };
    for (const Case& c : cases) {
        const OpenResult opened = openContainerBytes(c.bytes, c.name, c.name);
        ASSERT_FALSE(opened.catalogue) << c.what;
        EXPECT_EQ(opened.foreign, c.foreign) << c.what << ": " << opened.error;
        EXPECT_EQ(opened.forceHint, c.hint) << c.what;
    }
}

// With --force the same files open, so nothing is hinted at.
TEST(Refusals, ForceOpensWhatItHints) {
    const std::vector<u8> hobeta = readFile(fixtures().path("menu.hobeta"));
    const std::vector<u8> badSum = withByte(hobeta, 15, static_cast<u8>(hobeta[15] ^ 0xFF));
    const std::vector<u8> plus3 = readFile(makeImage("p3", "forced.p3", "-x menu.raw"));
    for (const auto& bytes : {badSum, plus3}) {
        const OpenResult opened = openContainerBytes(bytes, "game.bin", "game.bin", OpenOptions{.force = true});
        EXPECT_TRUE(opened.catalogue) << opened.error;
    }
}

}  // namespace
