#include "export/into_image.h"

#include <string_view>

#include "export/export.h"
#include "formats/catalogue.h"
#include "formats/read_capped.h"
#include "formats/trdos.h"
#include "formats/trdos_write.h"

namespace {

std::string_view bytesOf(const std::vector<u8>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace

std::string backupPathOf(const std::string& path) { return path + "~"; }

IntoImageResult writeIntoImage(const std::string& path, std::size_t entry, std::size_t entries, const Program& program) {
    // The image as it is on disk: a compressed image or an archive's
    // member has no sectors to write into.
    const CappedRead read = readCapped(path.c_str(), kTrdImageSize + 1);
    if (!read.ok) return {IntoImageStatus::Failed, "can't read " + shownPath(path)};
    if (read.truncated || !looksLikeTrd(read.bytes) || readTrd(read.bytes).entries.size() != entries)
        return {IntoImageStatus::NotAnImage, shownPath(path) + " is no TR-DOS disk image"};
    const TrdWriteResult written = writeIntoTrd(read.bytes, entry, program);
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
