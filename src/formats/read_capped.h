// Reading a file into memory without trusting it: at most a fixed number of
// bytes, and an open and reads that cannot hang: a FIFO without a writer
// reads as empty, and only pipes are waited for.
#pragma once

#include <cstddef>
#include <vector>

#include <memory>

#include "base/file_handle.h"
#include "base/file_identity.h"
#include "types.h"

struct CappedRead {
    // False when the file cannot be opened or read (missing, a directory,
    // an I/O error).
    bool ok = false;
    // Not read because it has nothing to give without waiting (a terminal,
    // a device or a /proc file that waits for events); pipes are waited for.
    bool wouldWait = false;
    // The first bytes of the file, at most the cap.
    std::vector<u8> bytes;
    // The file goes on beyond the cap (a device like /dev/zero counts).
    bool truncated = false;
    FileIdentity identity;
    // The file, still open for reading, when it was opened by its path.
    std::shared_ptr<const FileHandle> handle;
};

// The file `name` in the directory open as `dirFd`, opened for reading
// without waiting for a FIFO's writer (a pipe's is waited for); null when
// it cannot be opened.
std::shared_ptr<const FileHandle> openForReading(int dirFd, const char* name);

// Reads at most `cap` bytes of the file at `path` and tells whether there
// was more.
CappedRead readCapped(const char* path, std::size_t cap);
// The same for the file `name` in the directory open as `dirFd` (or, with
// AT_FDCWD, the current one): no path grows too long to open this way.
CappedRead readCappedAt(int dirFd, const char* name, std::size_t cap);
// The same from an open file, read from where it stands.
CappedRead readCappedFd(int fd, std::size_t cap);
