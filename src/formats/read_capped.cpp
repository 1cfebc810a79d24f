#include "formats/read_capped.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

// Closes the descriptor on every way out.
struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// Reads up to `limit` bytes; false on an error before the end. A regular
// file's buffer is made once, of its size (and a byte more, to see it end);
// for other files it grows as bytes arrive, so a small one never costs the
// whole limit.
bool readUpTo(int fd, std::vector<u8>& out, std::size_t limit) {
    struct stat info {};
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= 0)
        out.resize(std::min(limit, static_cast<std::size_t>(info.st_size) + 1));
    std::size_t got = 0;
    while (got < limit) {
        if (got == out.size()) out.resize(std::min(limit, std::max<std::size_t>(64 * 1024, got * 2)));
        ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    out.resize(got);
    return true;
}

}  // namespace

CappedRead readCapped(const char* path, std::size_t cap) { return readCappedAt(AT_FDCWD, path, cap); }

CappedRead readCappedAt(int dirFd, const char* name, std::size_t cap) {
    CappedRead result;
    // Non-blocking open: a FIFO without a writer must not hang the viewer.
    const Fd file{::openat(dirFd, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC)};
    if (file.fd < 0) return result;
    const int flags = ::fcntl(file.fd, F_GETFL);
    if (flags >= 0) ::fcntl(file.fd, F_SETFL, flags & ~O_NONBLOCK);
    // One byte more than the cap tells a file that goes on from one that
    // ends exactly there.
    if (!readUpTo(file.fd, result.bytes, cap + 1)) {
        result.bytes.clear();
        return result;
    }
    if (result.bytes.size() > cap) {
        result.bytes.resize(cap);
        result.truncated = true;
    }
    result.identity = identityOf(file.fd);
    result.ok = true;
    return result;
}
