// The PNG writer, read back by zlib: the signature, the chunks and their
// CRCs, the palette, and the pixels (4 bits each) after inflating, at
// scale 1, scaled and in a border.
#include <gtest/gtest.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "picture/png.h"
#include "picture/spectrum_palette.h"

using namespace picture;

namespace {

u32 bigEndian(const std::string& s, std::size_t at) {
    return (u32(u8(s[at])) << 24) | (u32(u8(s[at + 1])) << 16) | (u32(u8(s[at + 2])) << 8) | u8(s[at + 3]);
}

struct Decoded {
    int width = 0, height = 0;
    std::string palette;
    std::vector<u8> pixels;  // colour indexes
};

// Reads the PNG back, checking every chunk's CRC on the way.
Decoded decode(const std::string& png) {
    Decoded d;
    EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    std::string idat;
    for (std::size_t at = 8; at + 12 <= png.size();) {
        const u32 length = bigEndian(png, at);
        const std::string type = png.substr(at + 4, 4);
        const std::string data = png.substr(at + 8, length);
        const auto* crcFrom = reinterpret_cast<const Bytef*>(png.data() + at + 4);
        EXPECT_EQ(bigEndian(png, at + 8 + length), crc32(0, crcFrom, length + 4)) << type;
        if (type == "IHDR") {
            d.width = static_cast<int>(bigEndian(data, 0));
            d.height = static_cast<int>(bigEndian(data, 4));
            EXPECT_EQ(data.substr(8), std::string("\x04\x03\0\0\0", 5));
        }
        if (type == "PLTE") d.palette = data;
        if (type == "IDAT") idat += data;
        at += 12 + length;
    }
    const std::size_t rowBytes = static_cast<std::size_t>(d.width + 1) / 2 + 1;
    std::string raw(rowBytes * d.height, '\0');
    uLongf size = raw.size();
    EXPECT_EQ(uncompress(reinterpret_cast<Bytef*>(raw.data()), &size, reinterpret_cast<const Bytef*>(idat.data()), idat.size()), Z_OK);
    for (int y = 0; y < d.height; ++y) {
        EXPECT_EQ(raw[y * rowBytes], '\0');  // filter: none
        for (int x = 0; x < d.width; ++x) {
            const u8 b = static_cast<u8>(raw[y * rowBytes + 1 + x / 2]);
            d.pixels.push_back(x & 1 ? b & 15 : b >> 4);
        }
    }
    return d;
}

// Every colour with and without BRIGHT, FLASH on some cells: cell (c, r)
// has INK c % 8, PAPER r % 8, BRIGHT in the lower half, FLASH in the last
// column; the left half of every cell is INK.
ScreenPicture testCard() {
    ScreenPicture p;
    std::fill(p.bytes.begin(), p.bytes.begin() + kBitmapSize, u8{0xF0});
    for (int r = 0; r < 24; ++r)
        for (int c = 0; c < 32; ++c)
            p.bytes[kBitmapSize + r * 32 + c] = static_cast<u8>((c % 8) | ((r % 8) << 3) | (r >= 12 ? 0x40 : 0) | (c == 31 ? 0x80 : 0));
    return p;
}

}  // namespace

TEST(Png, HoldsEveryPixelsColourAndTheSpectrumPalette) {
    const ScreenPicture card = testCard();
    const Decoded d = decode(screenPng(card));
    ASSERT_EQ(d.width, 256);
    ASSERT_EQ(d.height, 192);
    ASSERT_EQ(d.palette.size(), 48u);
    for (int i = 0; i < 16; ++i) {
        const Rgb c = spectrumRgb(i);
        EXPECT_EQ(d.palette.substr(i * 3, 3), std::string({char(c.r), char(c.g), char(c.b)})) << i;
    }
    // FLASH in its first phase: as drawn without it.
    for (int y = 0; y < 192; ++y)
        for (int x = 0; x < 256; ++x) ASSERT_EQ(d.pixels[y * 256 + x], card.colour(x, y)) << x << "," << y;
}

TEST(Png, ScaleRepeatsEachPixelAndTheBorderFramesThePicture) {
    const ScreenPicture card = testCard();
    const Decoded d = decode(screenPng(card, PngLook{.scale = 3, .border = 2}));
    const int frame = kBorderPixels * 3;
    ASSERT_EQ(d.width, (256 + 2 * kBorderPixels) * 3);
    ASSERT_EQ(d.height, (192 + 2 * kBorderPixels) * 3);
    for (int y = 0; y < d.height; y += 5)
        for (int x = 0; x < d.width; x += 7) {
            const bool inside = x >= frame && y >= frame && x < frame + 768 && y < frame + 576;
            const int want = inside ? card.colour((x - frame) / 3, (y - frame) / 3) : 2;
            ASSERT_EQ(d.pixels[y * d.width + x], want) << x << "," << y;
        }
}
