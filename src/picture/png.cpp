#include "picture/png.h"

#include <zlib.h>

#include "picture/spectrum_palette.h"

namespace picture {

namespace {

void putU32(std::string& out, u32 v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

// A chunk: length, type, data, and the CRC of type and data.
void putChunk(std::string& out, const char* type, const std::string& data) {
    putU32(out, static_cast<u32>(data.size()));
    const std::size_t from = out.size();
    out += type;
    out += data;
    const auto* bytes = reinterpret_cast<const Bytef*>(out.data() + from);
    putU32(out, static_cast<u32>(crc32(0, bytes, static_cast<uInt>(out.size() - from))));
}

std::string header(int width, int height) {
    std::string ihdr;
    putU32(ihdr, static_cast<u32>(width));
    putU32(ihdr, static_cast<u32>(height));
    ihdr += '\x04';    // 4 bits a pixel
    ihdr += '\x03';    // indexed colour
    ihdr += std::string(3, '\0');  // deflate, adaptive filters, no interlace
    return ihdr;
}

std::string paletteChunk() {
    std::string plte;
    for (int i = 0; i < kColours; ++i) {
        const Rgb c = spectrumRgb(i);
        plte += static_cast<char>(c.r);
        plte += static_cast<char>(c.g);
        plte += static_cast<char>(c.b);
    }
    return plte;
}

// The rows packed two pixels a byte, each behind filter type 0.
std::string scanlines(const std::vector<u8>& pixels, int width, int height) {
    const std::size_t rowBytes = (static_cast<std::size_t>(width) + 1) / 2;
    std::string raw(static_cast<std::size_t>(height) * (rowBytes + 1), '\0');
    for (int y = 0; y < height; ++y) {
        char* row = &raw[static_cast<std::size_t>(y) * (rowBytes + 1) + 1];
        const u8* in = &pixels[static_cast<std::size_t>(y) * width];
        for (int x = 0; x < width; ++x) row[x / 2] = static_cast<char>(row[x / 2] | ((in[x] & 15) << (x & 1 ? 0 : 4)));
    }
    return raw;
}

std::string deflated(const std::string& raw) {
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string out(size, '\0');
    // Level 6: within a few per cent of the smallest for these pictures,
    // at a fraction of level 9's time.
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), 6);
    out.resize(size);
    return out;
}

}  // namespace

std::string pngOf(const std::vector<u8>& pixels, int width, int height) {
    std::string out = "\x89PNG\r\n\x1a\n";
    putChunk(out, "IHDR", header(width, height));
    putChunk(out, "PLTE", paletteChunk());
    putChunk(out, "IDAT", deflated(scanlines(pixels, width, height)));
    putChunk(out, "IEND", "");
    return out;
}

std::string screenPng(const ScreenPicture& picture, const PngLook& look) {
    const int scale = look.scale < 1 ? 1 : look.scale > kMaxScale ? kMaxScale : look.scale;
    const int frame = look.border ? kBorderPixels : 0;
    const int width = (kWidth + 2 * frame) * scale, height = (kHeight + 2 * frame) * scale;
    const std::vector<u8> source = pixelsOf(picture);
    if (scale == 1 && frame == 0) return pngOf(source, width, height);
    std::vector<u8> pixels(static_cast<std::size_t>(width) * height, static_cast<u8>(look.border.value_or(0)));
    for (int y = 0; y < kHeight * scale; ++y)
        for (int x = 0; x < kWidth * scale; ++x)
            pixels[static_cast<std::size_t>(y + frame * scale) * width + x + frame * scale] =
                source[static_cast<std::size_t>(y / scale) * kWidth + x / scale];
    return pngOf(pixels, width, height);
}

}  // namespace picture
