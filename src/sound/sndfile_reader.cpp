/*
 * Lets libsndfile decode a recording while all its file access goes through a ByteSource. The
 * library's functions are bound on first use, and callbacks turn its seeks and reads into calls on
 * the source. Decoded frames then go in chunks through a SampleStream, whose pulses reach the
 * caller's sink.
 */
#include "sound/sndfile_reader.h"

#include <sndfile.h>

#include <memory>
#include <vector>

#include "formats/lazy_library.h"

namespace {

// The types come from the library's header through decltype, which names the functions without
// calling or linking to them.
struct SndfileApi {
    decltype(&sf_open_virtual) openVirtual;
    decltype(&sf_readf_float) readfFloat;
    decltype(&sf_close) close;
    decltype(&sf_strerror) strerror;
};

// Binding is tried once and its result kept, so a failure is not retried. One missing function
// makes the whole library count as not loaded. The library object is static like the pointers,
// which must not outlive it.
const SndfileApi* sndfile() {
    static SndfileApi api{};
    static const bool ready = [] {
        static LazyLibrary lib(kSndfileSoname);
        return lib.bind(api.openVirtual, "sf_open_virtual") && lib.bind(api.readfFloat, "sf_readf_float") &&
               lib.bind(api.close, "sf_close") && lib.bind(api.strerror, "sf_strerror");
    }();
    return ready ? &api : nullptr;
}

ByteSource& sourceOf(void* user) { return *static_cast<ByteSource*>(user); }

sf_count_t lengthOf(void* user) {
    const std::optional<std::uint64_t> size = sourceOf(user).size();
    return size ? static_cast<sf_count_t>(*size) : -1;
}

sf_count_t seekIn(sf_count_t offset, int whence, void* user) {
    ByteSource& source = sourceOf(user);
    sf_count_t to = offset;
    if (whence == SEEK_CUR) to += static_cast<sf_count_t>(source.position());
    if (whence == SEEK_END) to += lengthOf(user);
    // The target is checked while still signed, since a negative one would turn into a huge
    // unsigned offset.
    if (to < 0 || !source.seek(static_cast<std::uint64_t>(to))) return -1;
    return to;
}

sf_count_t readIn(void* to, sf_count_t count, void* user) {
    // A negative count would likewise become an enormous span.
    if (count <= 0) return 0;
    return static_cast<sf_count_t>(sourceOf(user).read(std::span<u8>(static_cast<u8*>(to), static_cast<std::size_t>(count))));
}

// Fills the write slot of the callback table; the file is opened only for reading.
sf_count_t writeNothing(const void*, sf_count_t, void*) { return 0; }
sf_count_t tellIn(void* user) { return static_cast<sf_count_t>(sourceOf(user).position()); }

struct SndfileClose {
    // unique_ptr calls this only for an open file, which exists only once the library was bound,
    // so sndfile() is not null here.
    void operator()(SNDFILE* file) const { sndfile()->close(file); }
};

}  // namespace

SndfileRead streamWithSndfile(ByteSource& source, PulseSink& sink, const ProgressReport& progress, std::string& error) {
    const SndfileApi* api = sndfile();
    if (api == nullptr) return SndfileRead::NotLoaded;
    SF_VIRTUAL_IO io{lengthOf, seekIn, readIn, writeNothing, tellIn};
    SF_INFO info{};
    const std::unique_ptr<SNDFILE, SndfileClose> file(api->openVirtual(&io, SFM_READ, &info, &source));
    if (!file || info.channels <= 0 || info.samplerate < 8000) {
        // With no file to ask, a null handle makes the library give the reason the open failed.
        error = file ? "its samples are none kelmot reads" : api->strerror(nullptr);
        return SndfileRead::Refused;
    }
    SampleStream stream(info.samplerate, static_cast<unsigned>(info.channels), sink);
    constexpr sf_count_t kFrames = 16384;
    std::vector<float> samples(static_cast<std::size_t>(kFrames * info.channels));
    const double total = static_cast<double>(info.frames);
    double done = 0;
    // Counts here are frames, not samples: 4096 stereo frames fill 8192 floats, hence the
    // multiplication by the channels below. Zero ends the loop.
    while (const sf_count_t got = api->readfFloat(file.get(), samples.data(), kFrames)) {
        if (got < 0) break;
        stream.frames(std::span<const float>(samples).first(static_cast<std::size_t>(got * info.channels)));
        done += static_cast<double>(got);
        if (progress) progress(done, total);
    }
    // Comes after the last frames, so that the edge finder can close the signal.
    stream.finish();
    return SndfileRead::Read;
}
