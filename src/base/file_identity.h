// Which file on disk a path or descriptor leads to, however it is named.
#pragma once

#include <sys/types.h>

#include <string>

// Identity of a file on disk (device and inode), used to recognise the
// program file being viewed however it is named (another path, a symlink,
// a hard link).
struct FileIdentity {
    bool known = false;
    dev_t device = 0;
    ino_t inode = 0;
};

// The identity of the file `path` names, following symlinks; not known when
// the file cannot be reached.
FileIdentity identityOf(const std::string& path);
// The identity of an open file; not known when fstat() fails.
FileIdentity identityOf(int fd);
