#include "export/into_image.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string_view>

#include "export/backup.h"
#include "export/export.h"
#include "export/safe_write.h"
#include "formats/catalogue.h"
#include "formats/cpc_dsk.h"
#include "formats/detect.h"
#include "formats/input_format.h"
#include "formats/plus3_disk.h"
#include "formats/plus3_write.h"
#include "formats/read_capped.h"
#include "formats/trdos.h"
#include "formats/trdos_write.h"

namespace {

std::string_view bytesOf(const std::vector<u8>& bytes) {
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

IntoImageResult refused(std::string why) { return {IntoImageStatus::Refused, std::move(why), {}}; }

// "It is read-only" as the middle of a sentence.
std::string lowered(std::string reason) {
    if (!reason.empty() && reason[0] >= 'A' && reason[0] <= 'Z') reason[0] = static_cast<char>(reason[0] - 'A' + 'a');
    return reason;
}

using ImageWriter = ImageWriteResult (*)(std::span<const u8> image, std::size_t entry, const Program& program);

struct Parsed {
    ImageWriter writer = nullptr;
    Catalogue catalogue;
};

// What writes into `bytes`, the file as it is on disk, told by content in
// the order opening the file tells it: none for a compressed image or an
// archive's member, which have no sectors to write into, nor for an image
// whose catalogue no longer has the `entries` it was opened with.
Parsed parse(const std::vector<u8>& bytes, std::size_t entries) {
    Parsed p;
    if (looksLikeTrd(bytes) && bytes.size() <= kTrdImageSize) {
        p.catalogue = readTrd(bytes);
        p.writer = writeIntoTrd;
    } else if (looksLikeDsk(bytes)) {
        if (const std::optional<DskImage> disk = readDsk(bytes)) {
            p.catalogue = readPlus3Disk(*disk);
            p.writer = writeIntoPlus3Disk;
        }
    }
    if (p.catalogue.entries.size() != entries) p.writer = nullptr;
    return p;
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

// Why the image at `path`, open as `image`, is no file to write into or
// no longer the one read, if it is not.
std::string fileTrouble(const std::string& path, const LockedImage& image, const FileIdentity& readAs) {
    struct stat st {};
    if (::fstat(image.fd(), &st) != 0) return std::string("can't read it: ") + std::strerror(errno);
    if (!S_ISREG(st.st_mode)) return "it is not a regular file (a device, a FIFO or a directory)";
    if (const std::string trouble = image.lock(); !trouble.empty()) return trouble;
    const FileIdentity now = identityOf(image.fd());
    // Replaced since it was opened (by the writer the lock waited for, say):
    // the path leads to another file now.
    if (!sameFile(now, identityOf(path)) || (readAs.known && !sameVersion(readAs, now)))
        return "it changed on disk since it was opened";
    return {};
}

// The new image written over the old, which is kept in a backup first.
IntoImageResult replaced(const std::string& path, const std::vector<u8>& old, const std::vector<u8>& image) {
    std::string error;
    // Refused before the backup is made, so that a write that cannot
    // happen leaves no backup behind.
    if (!mayReplace(path, error)) return refused(lowered(error));
    const BackupResult backup = keepBackup(path, bytesOf(old));
    if (!backup.error.empty()) return refused("can't keep the old image: " + backup.error);
    if (!saveFileBytes(bytesOf(image), path, FileIdentity{}, error)) return refused(lowered(error));
    return {IntoImageStatus::Written, {}, backup.named, identityOf(path)};
}

// The program as it stands in the image: no bytes of it to change.
bool sameProgram(const Program& a, const Program& b) {
    return a.basic == b.basic && savedBytes(a) == savedBytes(b) && autostartOf(a) == autostartOf(b);
}

}  // namespace

bool writesBackInto(const Catalogue& catalogue) { return inputFormat(catalogue.kind).writeBack != WriteBack::None; }

IntoImageResult writeIntoImage(const ImageTarget& target, std::size_t entry, std::size_t entries, const Program& program) {
    const std::string& path = target.path;
    if (reachedThroughDescriptor(path)) return refused("it stands for an open descriptor, not a disk image file");
    const LockedImage image(target);
    if (image.fd() < 0) return refused(std::string("can't read it: ") + std::strerror(errno));
    if (std::string trouble = fileTrouble(path, image, target.readAs); !trouble.empty()) return refused(std::move(trouble));
    // Read again from its start, under the lock.
    if (::lseek(image.fd(), 0, SEEK_SET) != 0) return refused(std::string("can't read it: ") + std::strerror(errno));
    const CappedRead read = readCappedFd(image.fd(), kMaxContainerBytes);
    if (!read.ok) return refused("can't read it");
    const Parsed parsed = read.truncated ? Parsed{} : parse(read.bytes, entries);
    if (!parsed.writer) return {IntoImageStatus::NotAnImage, shownPath(path) + " is no TR-DOS or +3 disk image", {}};
    const Program* was = parsed.catalogue.program(entry);
    if (was != nullptr && !program.missing && !was->missing && sameProgram(*was, program))
        return {IntoImageStatus::NothingToWrite, {}, {}};
    const ImageWriteResult written = parsed.writer(read.bytes, entry, program);
    if (!written.error.empty()) return refused(written.error);
    if (written.image == read.bytes) return {IntoImageStatus::NothingToWrite, {}, {}};
    return replaced(path, read.bytes, written.image);
}
