#include "formats/read_capped.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

enum class ReadEnd { End, Error, WouldWait };

// Reads up to `limit` bytes. A regular file's buffer is made once, of its
// size (and a byte more, to see it end); for other files it grows as bytes
// arrive, so a small one never costs the whole limit.
ReadEnd readUpTo(int fd, std::vector<u8>& out, std::size_t limit) {
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0)
        out.resize(std::min(limit, static_cast<std::size_t>(info.st_size) + 1));
    std::size_t got = 0;
    ReadEnd end = ReadEnd::End;
    while (got < limit) {
        if (got == out.size()) out.resize(std::min(limit, std::max<std::size_t>(64 * 1024, got * 2)));
        ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) end = errno == EAGAIN || errno == EWOULDBLOCK ? ReadEnd::WouldWait : ReadEnd::Error;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    out.resize(got);
    return end;
}

// A pipe's writer may still be on its way (a process substitution, a
// slow producer): a pipe is waited for. Anything else is read without
// waiting: a terminal, or a file under /proc that looks regular but would
// wait for ever (kmsg), has nothing to give now and is refused.
void waitForPipes(int fd) {
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISFIFO(info.st_mode)) return;
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
}

}  // namespace

CappedRead readCapped(const char* path, std::size_t cap) { return readCappedAt(AT_FDCWD, path, cap); }

std::shared_ptr<const FileHandle> openForReading(int dirFd, const char* name) {
    // Non-blocking open: a FIFO without a writer must not hang the viewer.
    auto file = std::make_shared<const FileHandle>(::openat(dirFd, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file->fd() < 0) return nullptr;
    waitForPipes(file->fd());
    return file;
}

CappedRead readCappedAt(int dirFd, const char* name, std::size_t cap) {
    std::shared_ptr<const FileHandle> file = openForReading(dirFd, name);
    if (!file) return {};
    CappedRead read = readCappedFd(file->fd(), cap);
    read.handle = std::move(file);
    return read;
}

CappedRead readCappedFd(int fd, std::size_t cap) {
    CappedRead result;
    // Seen before the bytes are read: a change while they are, or after,
    // shows as a file no longer the version read.
    const FileIdentity identity = identityOf(fd);
    // One byte more than the cap tells a file that goes on from one that
    // ends exactly there.
    const ReadEnd end = readUpTo(fd, result.bytes, cap + 1);
    if (end != ReadEnd::End) {
        result.bytes.clear();
        result.wouldWait = end == ReadEnd::WouldWait;
        return result;
    }
    if (result.bytes.size() > cap) {
        result.bytes.resize(cap);
        result.truncated = true;
    }
    result.identity = identity;
    result.ok = true;
    return result;
}
