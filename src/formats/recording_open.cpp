#include "formats/recording_open.h"

#include <sys/stat.h>
#include <unistd.h>

#include "formats/input_detect.h"
#include "formats/plus3_open.h"
#include "formats/tape.h"
#include "sound/recorded_tape.h"
#include "sound/recording.h"

namespace {

// Enough of a file to tell a recording by.
constexpr std::size_t kSignatureBytes = 64;

}  // namespace

OpenResult openRecording(ByteSource& source, std::span<const u8> start, std::string_view shown, const OpenOptions& options) {
    const DecodedRecording decoded = decodeRecording(source, start, options.progress);
    if (!decoded.read) return {std::nullopt, std::string(shown) + ": " + decoded.error};
    if (decoded.blocks.empty()) return {std::nullopt, std::string(shown) + ": no tape signal found in the recording"};
    Catalogue catalogue = recordedTapeCatalogue(decoded.blocks);
    catalogue.setKind(InputKind::Recording);
    if (decoded.capped) catalogue.warnings.push_back("read only the first " + std::to_string(kMaxTapeBlocks) + " blocks of the recording");
    chooseBasic(catalogue, options.basic);
    return {std::move(catalogue), ""};
}

std::optional<OpenResult> openIfRecording(int fd, std::string_view name, std::string_view shown, const OpenOptions& options) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    u8 start[kSignatureBytes];
    const ssize_t got = ::pread(fd, start, sizeof start, 0);
    if (got <= 0) return std::nullopt;
    const std::span<const u8> first(start, static_cast<std::size_t>(got));
    if (!looksLikeRecording(first, extensionOf(name))) return std::nullopt;
    FileSource source(fd);
    if (!source.seek(0)) return std::nullopt;
    return openRecording(source, first, shown, options);
}
