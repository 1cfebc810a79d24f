#include "export/into_image.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "export/backup.h"
#include "export/export.h"
#include "export/safe_write.h"
#include "formats/decompress.h"
#include "formats/plus3_write.h"
#include "formats/read_capped.h"
#include "formats/trdos.h"
#include "formats/trdos_write.h"

namespace {

std::string_view bytesOf(std::span<const u8> bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

IntoImageResult refused(std::string why) { return {IntoImageStatus::Refused, std::move(why), {}}; }

// "It is read-only" as the middle of a sentence.
std::string lowered(std::string reason) {
    if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z') reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
    return reason;
}

// The image, open (as it was opened, or now) and locked against other
// writers that lock it (kelmot run twice, say) until this is gone.
class LockedImage {
public:
    explicit LockedImage(const ImageTarget& image)
        : handle_(image.source ? image.source
                               : std::make_shared<const FileHandle>(
                                     ::open(image.path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC))) {}
    LockedImage(const LockedImage&) = delete;
    LockedImage& operator=(const LockedImage&) = delete;
    ~LockedImage() {
        if (handle_->fd() >= 0) ::flock(handle_->fd(), LOCK_UN);
    }

    int fd() const { return handle_->fd(); }

    // Empty when locked; else why not. A file system without locks
    // (ENOLCK, EOPNOTSUPP) is written unlocked: the version check after
    // still catches a write that came first.
    std::string lock() const {
        while (::flock(fd(), LOCK_EX) != 0) {
            if (errno == EINTR) continue;
            if (errno == ENOLCK || errno == EOPNOTSUPP || errno == ENOSYS) return {};
            return std::string("can't lock it: ") + std::strerror(errno);
        }
        return {};
    }

private:
    std::shared_ptr<const FileHandle> handle_;
};

// Whether the file open as `fd` holds exactly `bytes`, read through it
// from its start.
bool holdsBytes(int fd, std::span<const u8> bytes) {
    if (::lseek(fd, 0, SEEK_SET) != 0) return false;
    const CappedRead read = readCappedFd(fd, bytes.size());
    return read.ok && !read.truncated && std::equal(bytes.begin(), bytes.end(), read.bytes.begin(), read.bytes.end());
}

// Why the image at `path`, open as `image`, is no file to write into or
// no longer the one read, if it is not.
std::string fileTrouble(const ImageTarget& target, const LockedImage& image) {
    const std::string& path = target.path;
    struct stat st {};
    if (::fstat(image.fd(), &st) != 0) return std::string("can't read it: ") + std::strerror(errno);
    if (!S_ISREG(st.st_mode)) return "it is not a regular file (a device, a FIFO or a directory)";
    if (const std::string trouble = image.lock(); !trouble.empty()) return trouble;
    const FileIdentity now = identityOf(image.fd());
    // Replaced since it was opened (by the writer the lock waited for, say):
    // the path leads to another file now.
    if (!sameFile(now, identityOf(path)) || !target.readAs.known || !sameVersion(target.readAs, now) ||
        !holdsBytes(image.fd(), target.bytes))
        return "it changed on disk since it was opened";
    return {};
}

// The new image written over the old, which is kept in a backup first.
IntoImageResult replaced(const std::string& path, std::span<const u8> old, std::vector<u8> image) {
    std::string error;
    // Refused before the backup is made, so that a write that cannot
    // happen leaves no backup behind.
    if (!mayReplace(path, error)) return refused(lowered(error));
    const BackupResult backup = keepBackup(path, bytesOf(old));
    if (!backup.error.empty()) return refused("can't keep the old image: " + backup.error);
    if (!saveFileBytes(bytesOf(image), path, FileIdentity{}, error)) return refused(lowered(error));
    return {IntoImageStatus::Written, {}, backup.named, identityOf(path), std::move(image)};
}

// The program put into the image by its kind's writer.
ImageWriteResult writtenInto(const ImageTarget& target, std::size_t entry, const Program& program) {
    switch (target.how) {
        case WriteBack::TrdImage: return writeIntoTrd(target.bytes, entry, program);
        case WriteBack::Plus3Disk: return writeIntoPlus3Disk(target.bytes, entry, target.catalogue.entries[entry], program);
        case WriteBack::None: break;
    }
    return {{}, "no TR-DOS or +3 disk image"};
}

}  // namespace

bool isImageItself(const Catalogue& catalogue, std::span<const u8> bytes) {
    const WriteBack how = inputFormat(catalogue.kind).writeBack;
    if (how == WriteBack::None || compressionOf(bytes) != Compression::None) return false;
    // A .trd longer than a disk holds more than its sectors: what, its
    // writer cannot tell.
    return how != WriteBack::TrdImage || bytes.size() <= kTrdImageSize;
}

IntoImageResult writeIntoImage(const ImageTarget& target, std::size_t entry, const Program& program) {
    const std::string& path = target.path;
    if (target.how == WriteBack::None || target.bytes.empty() || entry >= target.catalogue.entries.size())
        return {IntoImageStatus::NotAnImage, shownPath(path) + " is no TR-DOS or +3 disk image", {}};
    if (reachedThroughDescriptor(path)) return refused("it stands for an open descriptor, not a disk image file");
    const LockedImage image(target);
    if (image.fd() < 0) return refused(std::string("can't read it: ") + std::strerror(errno));
    if (std::string trouble = fileTrouble(target, image); !trouble.empty()) return refused(std::move(trouble));
    // The program as it stands in the image: no bytes of it to change.
    if (!program.missing && unchangedSinceRead(program)) return {IntoImageStatus::NothingToWrite, {}, {}};
    ImageWriteResult written = writtenInto(target, entry, program);
    if (!written.error.empty()) return refused(written.error);
    if (std::equal(written.image.begin(), written.image.end(), target.bytes.begin(), target.bytes.end()))
        return {IntoImageStatus::NothingToWrite, {}, {}};
    return replaced(path, target.bytes, std::move(written.image));
}
