#include "picture/screen_picture.h"

#include <algorithm>

namespace picture {

namespace {

constexpr u8 kFlash = 0x80;
constexpr u8 kBright = 0x40;

struct OtherMode {
    std::size_t size;
    const char* name;
};

constexpr OtherMode kOtherModes[] = {
    {12288, "a Timex hi-colour or LoRes screen"},
    {12289, "a Timex hi-res screen"},
    {6976, "a ULAplus screen"},
    {49152, "a Layer 2 picture"},
    {49664, "a Layer 2 picture with its palette"},
    {81920, "a 320x256 or 640x256 Layer 2 picture"},
};

}  // namespace

int ScreenPicture::colour(int x, int y, bool secondPhase) const {
    const u8 a = attribute(x >> 3, y >> 3);
    bool on = ink(x, y);
    if (secondPhase && (a & kFlash)) on = !on;
    return (on ? a & 7 : (a >> 3) & 7) | (a & kBright ? 8 : 0);
}

bool ScreenPicture::flashes() const {
    return std::any_of(bytes.begin() + kBitmapSize, bytes.end(), [](u8 a) { return (a & kFlash) != 0; });
}

std::optional<std::string> otherScreenMode(std::size_t size) {
    for (const OtherMode& m : kOtherModes)
        if (m.size == size) return m.name;
    return std::nullopt;
}

std::optional<ScreenPicture> screenPictureOf(std::span<const u8> data) {
    if (data.size() < kBitmapSize || data.size() > kScreenSize) return std::nullopt;
    ScreenPicture p;
    std::copy(data.begin(), data.end(), p.bytes.begin());
    std::fill(p.bytes.begin() + static_cast<std::ptrdiff_t>(data.size()), p.bytes.end(), kDefaultAttribute);
    p.attributesGiven = data.size() - kBitmapSize;
    return p;
}

bool looksLikeScreen(std::size_t size, std::optional<u16> start) {
    if (size == kScreenSize) return true;
    return size >= kBitmapSize && size < kScreenSize && start == kScreenAddress;
}

std::vector<u8> pixelsOf(const ScreenPicture& picture, bool secondPhase) {
    std::vector<u8> pixels(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pixels[static_cast<std::size_t>(y) * kWidth + x] = static_cast<u8>(picture.colour(x, y, secondPhase));
    return pixels;
}

}  // namespace picture
