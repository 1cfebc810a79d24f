#include "formats/recording_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "base/shown.h"
#include "formats/input_detect.h"
#include "formats/plus3_open.h"
#include "formats/read_capped.h"
#include "formats/tape.h"
#include "sound/recorded_tape.h"
#include "sound/signal_tape.h"
#include "sound/recording.h"
#include "sound/takes.h"

namespace {

// Enough of a file to tell a recording by.
constexpr std::size_t kSignatureBytes = 64;

// The tape the blocks of one or more takes make, or why there is none.
OpenResult recordedTape(const std::vector<std::vector<DecodedBlock>>& takes, bool capped, std::string_view shown,
                        const OpenOptions& options) {
    const std::vector<DecodedBlock> blocks = mergeTakes(takes);
    if (blocks.empty()) return {std::nullopt, std::string(shown) + ": no tape signal found in the recording"};
    Catalogue catalogue = recordedTapeCatalogue(blocks);
    catalogue.setKind(InputKind::Recording);
    // Its blocks as a tape file's, for the writers of a whole tape.
    catalogue.tape = tapeBlocksOf(blocks);
    if (capped) catalogue.warnings.push_back("read only the first " + std::to_string(kMaxTapeBlocks) + " blocks of the recording");
    chooseBasic(catalogue, options.basic);
    return {std::move(catalogue), ""};
}

// The recording open as `fd` read through, when its first bytes (and
// `name`'s extension) say it is one.
std::optional<DecodedRecording> decodeIfRecording(int fd, std::string_view name, const OpenOptions& options) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
    u8 start[kSignatureBytes];
    const ssize_t got = ::pread(fd, start, sizeof start, 0);
    if (got <= 0) return std::nullopt;
    const std::span<const u8> first(start, static_cast<std::size_t>(got));
    if (!looksLikeRecording(first, extensionOf(name))) return std::nullopt;
    FileSource source(fd);
    if (!source.seek(0)) return std::nullopt;
    return decodeRecording(source, first, options.progress);
}

}  // namespace

OpenResult openRecording(ByteSource& source, std::span<const u8> start, std::string_view shown, const OpenOptions& options) {
    const DecodedRecording decoded = decodeRecording(source, start, options.progress);
    if (!decoded.read) return {std::nullopt, std::string(shown) + ": " + decoded.error};
    return recordedTape(takesInOne(decoded.blocks), decoded.capped, shown, options);
}

std::optional<OpenResult> openIfRecording(int fd, std::string_view name, std::string_view shown, const OpenOptions& options) {
    const std::optional<DecodedRecording> decoded = decodeIfRecording(fd, name, options);
    if (!decoded) return std::nullopt;
    if (!decoded->read) return OpenResult{std::nullopt, std::string(shown) + ": " + decoded->error};
    return recordedTape(takesInOne(decoded->blocks), decoded->capped, shown, options);
}

OpenResult openTakes(const std::vector<std::string>& paths, const OpenOptions& options) {
    std::vector<std::vector<DecodedBlock>> takes;
    bool capped = false;
    for (const std::string& path : paths) {
        const std::string shown = shownPath(path);
        const std::shared_ptr<const FileHandle> file = openForReading(AT_FDCWD, path.c_str());
        if (!file) return {std::nullopt, "Can't open file " + shown};
        const std::optional<DecodedRecording> decoded = decodeIfRecording(file->fd(), path, options);
        if (!decoded) return {std::nullopt, shown + " is no recording; --takes reads recordings of one tape"};
        if (!decoded->read) return {std::nullopt, shown + ": " + decoded->error};
        for (std::vector<DecodedBlock>& take : takesInOne(decoded->blocks)) takes.push_back(std::move(take));
        capped = capped || decoded->capped;
    }
    OpenResult result = recordedTape(takes, capped, shownPath(paths.front()), options);
    if (result.catalogue) result.identity = identityOf(paths.front());
    return result;
}
