// An open file descriptor, closed with its last owner: a file read once
// and kept open, so that what comes later (writing a program back under a
// lock) works on the very file read, without opening its path again.
#pragma once

#include <unistd.h>

class FileHandle {
public:
    explicit FileHandle(int fd) noexcept : fd_(fd) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }

    int fd() const noexcept { return fd_; }

private:
    int fd_;
};
