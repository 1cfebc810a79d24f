// Replays fuzz inputs without libFuzzer: every file named, and every file
// directly in the directories named, goes through the fuzz target once. Built with the
// sanitizers, this is how the test suite runs the corpus. A file or folder that
// cannot be read fails the run: replaying it as an empty input would hide it.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace fs = std::filesystem;

static std::optional<std::vector<std::uint8_t>> readWhole(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return std::nullopt;
    return bytes;
}

static bool replay(const fs::path& file) {
    auto bytes = readWhole(file);
    if (!bytes) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return false;
    }
    LLVMFuzzerTestOneInput(bytes->data(), bytes->size());
    return true;
}

// Replays the regular files directly in folder; false when one of them, or
// the folder, could not be read.
static bool replayFolder(const fs::path& folder, int& count) {
    std::error_code error;
    bool allRead = true;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (!it->is_regular_file())
            continue;
        allRead = replay(it->path()) && allRead;
        ++count;
    }
    if (error) {
        std::fprintf(stderr, "cannot read the folder %s: %s\n", folder.c_str(), error.message().c_str());
        return false;
    }
    return allRead;
}

int main(int argc, char** argv) {
    int count = 0;
    bool allRead = true;
    for (int i = 1; i < argc; ++i) {
        fs::path p = argv[i];
        if (fs::is_directory(p)) {
            allRead = replayFolder(p, count) && allRead;
        } else {
            allRead = replay(p) && allRead;
            ++count;
        }
    }
    std::printf("replayed %d inputs\n", count);
    return allRead && count > 0 ? 0 : 1;
}
