#include "export/safe_write.h"

#include <fcntl.h>
#include <limits.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Linux gives up on symlink chains after 40 links as well.
constexpr int kMaxSymlinkHops = 40;
// Temporary names are drawn again when one is taken; past this many tries
// something else is wrong with the directory.
constexpr int kTempNameTries = 100;

// Owns a file descriptor. close() reports its error, because a close that
// fails may mean the data never reached the disk.
class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) noexcept : fd_(fd) {}
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() {
        if (fd_ >= 0) ::close(fd_);
    }

    int get() const noexcept { return fd_; }
    void reset(int fd) noexcept {
        if (fd_ >= 0) ::close(fd_);
        fd_ = fd;
    }
    explicit operator bool() const noexcept { return fd_ >= 0; }

    // Returns 0 or the errno of close(). EINTR is not retried: Linux has
    // released the descriptor by then, and a retry could close a descriptor
    // another thread has just been given.
    int close() noexcept {
        const int fd = std::exchange(fd_, -1);
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_ = -1;
};

struct FreeDeleter {
    void operator()(char* p) const noexcept { std::free(p); }
};

bool failsAt(const WriteHooks& hooks, WriteStep step) { return hooks.failAt == step; }

WriteResult failed(int error) { return {WriteStatus::Failed, error != 0 ? error : EIO}; }

bool isProtected(const FileIdentity& id, const struct stat& st) {
    return id.known && id.device == st.st_dev && id.inode == st.st_ino;
}

std::string joinPath(const std::string& dir, const std::string& name) {
    return dir == "/" ? "/" + name : dir + "/" + name;
}

// Splits `path` into its directory and last component. Names that can only
// denote a directory ("", ".", "..", a trailing slash) are refused.
int splitPath(const std::string& path, std::string& dir, std::string& name) {
    if (path.empty()) return ENOENT;
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        dir = ".";
        name = path;
    } else {
        dir = slash == 0 ? "/" : path.substr(0, slash);
        name = path.substr(slash + 1);
    }
    return name.empty() || name == "." || name == ".." ? EISDIR : 0;
}

int readLink(const std::string& path, std::string& text) {
    std::string buf(256, '\0');
    for (;;) {
        const ssize_t n = ::readlink(path.c_str(), buf.data(), buf.size());
        if (n < 0) return errno;
        if (static_cast<std::size_t>(n) < buf.size()) {
            buf.resize(static_cast<std::size_t>(n));
            text = std::move(buf);
            return text.empty() ? ENOENT : 0;
        }
        if (buf.size() >= PATH_MAX) return ENAMETOOLONG;
        buf.resize(buf.size() * 2);
    }
}

// The file a write to some path really lands in, once every symlink on the
// way is followed. The file need not exist yet; its directory must.
struct Target {
    int error = 0;
    std::string dir;   // canonical directory that holds the file
    std::string name;  // last component, never a symlink when it exists
    std::string path;  // dir and name joined
    bool exists = false;
    struct stat st {};
};

// `hops`, when given, gets every name on the way, links included, with
// its directory made canonical.
Target resolveTarget(std::string path, std::vector<std::string>* hops = nullptr) {
    Target t;
    for (int hop = 0; hop <= kMaxSymlinkHops; ++hop) {
        std::string dir;
        if ((t.error = splitPath(path, dir, t.name)) != 0) return t;
        const std::unique_ptr<char, FreeDeleter> real(::realpath(dir.c_str(), nullptr));
        if (!real) {
            t.error = errno;
            return t;
        }
        t.dir = real.get();
        t.path = joinPath(t.dir, t.name);
        if (hops != nullptr) hops->push_back(t.path);
        if (::lstat(t.path.c_str(), &t.st) != 0) {
            // A name that does not exist yet is a new file, not a failure.
            t.error = errno == ENOENT ? 0 : errno;
            return t;
        }
        if (!S_ISLNK(t.st.st_mode)) {
            t.exists = true;
            return t;
        }
        std::string link;
        if ((t.error = readLink(t.path, link)) != 0) return t;
        // A relative link is relative to the directory that holds it.
        path = link.front() == '/' ? link : joinPath(t.dir, link);
    }
    t.error = ELOOP;
    return t;
}

int writeAll(int fd, std::string_view bytes, const WriteHooks& hooks) {
    if (!bytes.empty() && failsAt(hooks, WriteStep::Write)) return hooks.error;
    return writeFully(fd, bytes, hooks.writeChunk != 0 ? hooks.writeChunk : kMaxWriteChunk);
}

int syncFd(int fd, const WriteHooks& hooks) {
    if (failsAt(hooks, WriteStep::Fsync)) return hooks.error;
    while (::fsync(fd) != 0)
        if (errno != EINTR) return errno;
    return 0;
}

int closeFd(UniqueFd& fd, const WriteHooks& hooks) {
    const int error = fd.close();
    return failsAt(hooks, WriteStep::Close) ? hooks.error : error;
}

// Six random letters for a temporary name. O_EXCL makes a clash harmless;
// randomness keeps clashes rare and names unguessable in shared directories.
std::string randomSuffix(int attempt) {
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char raw[6];
    if (::getrandom(raw, sizeof raw, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof raw)) {
        // No entropy this early: the clock still spreads names well enough.
        auto bits = static_cast<unsigned long long>(
            std::chrono::steady_clock::now().time_since_epoch().count());
        bits ^= static_cast<unsigned long long>(::getpid()) << 32 ^ static_cast<unsigned>(attempt);
        for (unsigned char& c : raw) c = static_cast<unsigned char>(bits >>= 7);
    }
    std::string suffix;
    for (const unsigned char c : raw) suffix += kLetters[c % (sizeof kLetters - 1)];
    return suffix;
}

// A temporary file beside the target, removed again unless it was renamed
// into place, so every early return cleans up after itself.
class TempFile {
public:
    TempFile() = default;
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;
    ~TempFile() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }

    // Created with mode 0666 like any new file, so the umask and a default
    // ACL of the directory apply just as they would to the target itself.
    // The name ".NAME.XXXXXX" is cut to fit NAME_MAX for long NAMEs.
    int create(const Target& target, const WriteHooks& hooks) {
        if (failsAt(hooks, WriteStep::CreateTemp)) return hooks.error;
        const std::string stem = "." + target.name.substr(0, NAME_MAX - 8) + ".";
        for (int attempt = 0; attempt < kTempNameTries; ++attempt) {
            const std::string path = joinPath(target.dir, stem + randomSuffix(attempt));
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                fd_.reset(fd);
                path_ = path;
                return 0;
            }
            if (errno != EEXIST) return errno;
        }
        return EEXIST;
    }

    int fd() const noexcept { return fd_.get(); }
    const std::string& path() const noexcept { return path_; }
    UniqueFd& descriptor() noexcept { return fd_; }
    // The file now lives under the target's name; nothing left to remove.
    void keep() noexcept { path_.clear(); }

private:
    std::string path_;
    UniqueFd fd_;
};

// The new content should not change who may read the file. Owner and group
// follow only where this process may set them; the mode bits must follow.
int copyOwnerAndMode(int fd, const struct stat& old) {
    struct stat now {};
    if (::fstat(fd, &now) == 0 && (now.st_uid != old.st_uid || now.st_gid != old.st_gid)) {
        if (::fchown(fd, old.st_uid, old.st_gid) != 0) {
            // Not allowed for an ordinary user: the file becomes theirs.
        }
    }
    return ::fchmod(fd, old.st_mode & 07777) == 0 ? 0 : errno;
}

// Makes the rename itself survive a crash. Best effort: the new content is
// already in place and complete, whatever this reports.
void syncDirectory(const std::string& dir) {
    const UniqueFd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd) ::fsync(fd.get());
}

WriteResult replaceThroughTemp(TempFile& temp, const Target& target, std::string_view bytes,
                               const WriteHooks& hooks) {
    if (target.exists) {
        if (const int error = copyOwnerAndMode(temp.fd(), target.st); error != 0)
            return failed(error);
    }
    if (const int error = writeAll(temp.fd(), bytes, hooks); error != 0) return failed(error);
    if (const int error = syncFd(temp.fd(), hooks); error != 0) return failed(error);
    if (const int error = closeFd(temp.descriptor(), hooks); error != 0) return failed(error);
    if (failsAt(hooks, WriteStep::Rename)) return failed(hooks.error);
    if (::rename(temp.path().c_str(), target.path.c_str()) != 0) return failed(errno);
    temp.keep();
    syncDirectory(target.dir);
    return {WriteStatus::Written};
}

// O_NONBLOCK so that a FIFO without a reader cannot hold the program for
// ever: its reader (`cat fifo &` started just before) gets a few seconds to
// come, then the open fails with ENXIO. O_NOCTTY so that a terminal never
// becomes ours.
int openForWriting(const std::string& path) {
    constexpr int kTries = 100;
    for (int tries = 1;; ++tries) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0 || errno != ENXIO || tries == kTries) return fd;
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0 || !S_ISFIFO(st.st_mode)) {
            errno = ENXIO;
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// Rewrites an existing file through its own inode: for devices and FIFOs,
// which must not be replaced by a regular file, and as the last resort for a
// regular file in a directory that refuses new files.
WriteResult writeInPlace(const std::string& path, std::string_view bytes,
                         const FileIdentity& protectedFile, const WriteHooks& hooks) {
    UniqueFd fd(openForWriting(path));
    if (!fd) return failed(errno);
    // Checked again on the open file, and truncated only afterwards, so that
    // a file swapped in since the path was resolved is not cut short.
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) return failed(errno);
    if (isProtected(protectedFile, st)) return {WriteStatus::IsProtectedFile};
    // The writes themselves may block as usual, e.g. on a full pipe.
    const int flags = ::fcntl(fd.get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.get(), F_SETFL, flags & ~O_NONBLOCK) != 0) return failed(errno);

    const bool regular = S_ISREG(st.st_mode);
    if (regular && ::ftruncate(fd.get(), 0) != 0) return failed(errno);
    if (const int error = writeAll(fd.get(), bytes, hooks); error != 0) return failed(error);
    // Devices and FIFOs have nothing to sync (fsync may even fail on them).
    if (regular) {
        if (const int error = syncFd(fd.get(), hooks); error != 0) return failed(error);
    }
    if (const int error = closeFd(fd, hooks); error != 0) return failed(error);
    return {WriteStatus::Written};
}

// Refusals that say "no new files here" rather than "no room": only then is
// writing in place worth its risk. After ENOSPC or EDQUOT, truncating the
// old file and writing again could lose it for good.
bool directoryRefusesNewFiles(int error) {
    return error == EACCES || error == EPERM || error == EROFS;
}

// What stops this user replacing the existing regular file, if anything:
// someone else's file, or one whose owner may not write it. Root's power
// to ignore permission bits is not used.
WriteStatus replacingRefused(const struct stat& st) {
    if (st.st_uid != ::geteuid()) return WriteStatus::IsOthersFile;
    if ((st.st_mode & S_IWUSR) == 0) return WriteStatus::IsReadOnly;
    return WriteStatus::Written;
}

// A path that leads, links followed, to something other than a regular
// file or a directory: a device, a FIFO, or a descriptor like /dev/stdout,
// whose link in /proc names no path that could be followed by hand.
bool leadsToSpecialFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode);
}

}  // namespace

ResolvedPath resolvePath(const std::string& path) {
    const Target t = resolveTarget(path);
    return {t.error, t.dir, t.name, t.path};
}

bool reachedThroughDescriptor(const std::string& path) {
    std::vector<std::string> hops;
    resolveTarget(path, &hops);
    return std::any_of(hops.begin(), hops.end(), [](const std::string& hop) {
        return hop.starts_with("/proc/");
    });
}

WriteStatus replacingRefusedAt(const std::string& path) {
    const Target target = resolveTarget(path);
    if (target.error != 0 || !target.exists || !S_ISREG(target.st.st_mode)) return WriteStatus::Written;
    return replacingRefused(target.st);
}

WriteResult writeReplacing(const std::string& path, std::string_view bytes,
                           const FileIdentity& protectedFile, const WriteHooks& hooks) {
    // Renaming over a device or a FIFO would replace it with a plain file.
    if (leadsToSpecialFile(path)) return writeInPlace(path, bytes, protectedFile, hooks);
    const Target target = resolveTarget(path);
    if (target.error != 0) return failed(target.error);
    if (target.exists && isProtected(protectedFile, target.st))
        return {WriteStatus::IsProtectedFile};
    if (target.exists && !S_ISREG(target.st.st_mode))
        return writeInPlace(target.path, bytes, protectedFile, hooks);
    if (target.exists) {
        if (const WriteStatus refused = replacingRefused(target.st); refused != WriteStatus::Written) return {refused};
    }

    TempFile temp;
    if (const int error = temp.create(target, hooks); error != 0) {
        if (target.exists && directoryRefusesNewFiles(error))
            return writeInPlace(target.path, bytes, protectedFile, hooks);
        return failed(error);
    }
    return replaceThroughTemp(temp, target, bytes, hooks);
}
