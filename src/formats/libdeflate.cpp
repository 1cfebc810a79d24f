#include "formats/libdeflate.h"

#include "formats/lazy_library.h"

std::unique_ptr<Libdeflate> Libdeflate::open(const char* soname) {
    auto lib = std::make_unique<LazyLibrary>(soname);
    Api api{};
    const bool bound = lib->bind(api.newDecompressor, "libdeflate_alloc_decompressor") &&
                       lib->bind(api.freeDecompressor, "libdeflate_free_decompressor") &&
                       lib->bind(api.inflate, "libdeflate_deflate_decompress") && lib->bind(api.crc32, "libdeflate_crc32");
    if (!bound) return nullptr;
    return std::make_unique<Libdeflate>(std::move(lib), api);
}

const Libdeflate* Libdeflate::shared() {
    static const std::unique_ptr<Libdeflate> deflate = open(kDeflateSoname);
    return deflate.get();
}

Libdeflate::Libdeflate(std::unique_ptr<LazyLibrary> lib, const Api& api) : lib_(std::move(lib)), api_(api) {}

Libdeflate::~Libdeflate() = default;

bool Libdeflate::inflate(std::span<const u8> packed, std::span<u8> out) const {
    // A decompressor holds the state of one stream at a time: one a call,
    // so that threads never share one (making one costs a small allocation).
    libdeflate_decompressor* d = api_.newDecompressor();
    if (d == nullptr) return false;
    // With no place for the length written, anything but exactly `out`
    // is an error.
    const libdeflate_result result = api_.inflate(d, packed.data(), packed.size(), out.data(), out.size(), nullptr);
    api_.freeDecompressor(d);
    return result == LIBDEFLATE_SUCCESS;
}
