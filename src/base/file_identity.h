// Which file on disk a path or descriptor leads to, however it is named,
// and which version of it: its size and modification time when it was seen.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <string>

// Identity of a file on disk (device and inode), used to recognise the
// program file being viewed however it is named (another path, a symlink,
// a hard link). Size and modification time tell whether the file changed
// since it was read: a writer that finds them changed must not write what
// it made of the old bytes.
struct FileIdentity {
    bool known = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modifiedSeconds = 0;
    long modifiedNanoseconds = 0;
};

// The identity of the file `path` names, following symlinks; not known when
// the file cannot be reached.
FileIdentity identityOf(const std::string& path);
// The identity of an open file; not known when fstat() fails.
FileIdentity identityOf(int fd);

// Both name the same file (device and inode).
bool sameFile(const FileIdentity& a, const FileIdentity& b);
// The same file, and unchanged: its size and modification time too.
bool sameVersion(const FileIdentity& a, const FileIdentity& b);
