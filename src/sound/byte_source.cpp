/*
 * Reads and skips a recording's bytes, from memory or a file descriptor, keeping the position in
 * step. The base skip reads and throws away, so it serves a source that can only go forward;
 * memory moves its index, and a regular file moves the descriptor's offset.
 */
#include "sound/byte_source.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

bool ByteSource::skip(std::uint64_t count) {
    std::vector<u8> scratch(std::min<std::uint64_t>(count, 65536));
    while (count > 0) {
        const std::size_t got = read(std::span<u8>(scratch).first(std::min<std::uint64_t>(count, scratch.size())));
        if (got == 0) return false;
        count -= got;
    }
    return true;
}

std::size_t MemorySource::read(std::span<u8> to) {
    const std::size_t n = std::min(to.size(), bytes_.size() - at_);
    if (n > 0) std::memcpy(to.data(), bytes_.data() + at_, n);
    at_ += n;
    return n;
}

bool MemorySource::skip(std::uint64_t count) {
    // Compared by subtraction, as at_ + count could wrap for a huge count.
    if (count > bytes_.size() - at_) {
        at_ = bytes_.size();
        return false;
    }
    at_ += count;
    return true;
}

FileSource::FileSource(int fd) : fd_(fd) {
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) size_ = static_cast<std::uint64_t>(st.st_size);
}

std::size_t FileSource::read(std::span<u8> to) {
    std::size_t done = 0;
    // One read may give fewer bytes than asked, from a pipe for instance, and callers take a short
    // count for the end.
    while (done < to.size()) {
        const ssize_t got = ::read(fd_, to.data() + done, to.size() - done);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        done += static_cast<std::size_t>(got);
    }
    at_ += done;
    return done;
}

bool FileSource::skip(std::uint64_t count) {
    // lseek goes past a file's end without failing, so the size tells whether the bytes were
    // there.
    if (size_ && ::lseek(fd_, static_cast<off_t>(count), SEEK_CUR) >= 0) {
        at_ += count;
        return at_ <= *size_;
    }
    return ByteSource::skip(count);
}

bool FileSource::seek(std::uint64_t at) {
    if (::lseek(fd_, static_cast<off_t>(at), SEEK_SET) < 0) return false;
    at_ = at;
    return true;
}
