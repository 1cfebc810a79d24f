#include "export/into_image.h"

#include <string_view>

#include "export/export.h"
#include "formats/catalogue.h"
#include "formats/cpc_dsk.h"
#include "formats/detect.h"
#include "formats/plus3_disk.h"
#include "formats/plus3_write.h"
#include "formats/read_capped.h"
#include "formats/trdos.h"
#include "formats/trdos_write.h"

namespace {

std::string_view bytesOf(const std::vector<u8>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

using ImageWriter = ImageWriteResult (*)(std::span<const u8> image, std::size_t entry, const Program& program);

// What writes into `bytes`, the file as it is on disk, told by content in
// the order opening the file tells it: none for a compressed image or an
// archive's member, which have no sectors to write into, nor for an image
// whose catalogue no longer has the `entries` it was opened with.
ImageWriter writerFor(const std::vector<u8>& bytes, std::size_t entries) {
    if (looksLikeTrd(bytes))
        return bytes.size() <= kTrdImageSize && readTrd(bytes).entries.size() == entries ? writeIntoTrd : nullptr;
    if (looksLikeDsk(bytes)) {
        const std::optional<DskImage> disk = readDsk(bytes);
        return disk && readPlus3Disk(*disk).entries.size() == entries ? writeIntoPlus3Disk : nullptr;
    }
    return nullptr;
}

}  // namespace

bool writesBackInto(std::string_view format) { return format == "TR-DOS image" || format == "+3 disk"; }

std::string backupPathOf(const std::string& path) { return path + "~"; }

IntoImageResult writeIntoImage(const std::string& path, std::size_t entry, std::size_t entries, const Program& program) {
    const CappedRead read = readCapped(path.c_str(), kMaxContainerBytes);
    if (!read.ok) return {IntoImageStatus::Failed, "can't read " + shownPath(path)};
    const ImageWriter writer = read.truncated ? nullptr : writerFor(read.bytes, entries);
    if (!writer) return {IntoImageStatus::NotAnImage, shownPath(path) + " is no TR-DOS or +3 disk image"};
    const ImageWriteResult written = writer(read.bytes, entry, program);
    if (!written.error.empty()) return {IntoImageStatus::Failed, written.error};
    const std::string backup = backupPathOf(path);
    std::string error;
    // Refused before the backup is made, so that a write that cannot
    // happen leaves no backup behind, nor replaces an older one.
    if (!mayReplace(path, error)) return {IntoImageStatus::Failed, "can't write " + shownPath(path) + ": " + error};
    // The backup must never be the image itself under another name.
    if (!saveFileBytes(bytesOf(read.bytes), backup, read.identity, error))
        return {IntoImageStatus::Failed, "can't keep the old image as " + shownPath(backup) + ": " + error};
    if (!saveFileBytes(bytesOf(written.image), path, FileIdentity{}, error))
        return {IntoImageStatus::Failed, "can't write " + shownPath(path) + ": " + error};
    return {IntoImageStatus::Written, {}};
}
