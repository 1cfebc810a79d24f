// Replacing the whole content of a file without ever losing it. The new
// bytes go to a temporary file beside the target, which is renamed over the
// target only once everything was written, synced and closed; a failure at
// any step leaves the old file exactly as it was. The program file being
// viewed is recognised by its identity and never written to.
#pragma once

#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <string>
#include <string_view>

#include "base/file_identity.h"
#include "base/write_fully.h"

// IsReadOnly and IsOthersFile: an existing regular file this user could
// not write by its permission bits, or does not own (see writeReplacing).
enum class WriteStatus { Written, IsProtectedFile, IsReadOnly, IsOthersFile, Failed };

struct WriteResult {
    WriteStatus status = WriteStatus::Failed;
    int error = 0;  // errno of the failing step when Failed
};

// The steps of a write that WriteHooks can make fail.
enum class WriteStep { None, CreateTemp, Write, Fsync, Close, Rename };

// For tests only: failures that cannot be provoked for real when running as
// root (a full disk, a failing close, a directory that refuses new files)
// are injected at one step, which then reports `error` instead of the result
// of its system call. Write fails the first write() call, so it fires only
// when there are bytes to write; Close still releases the descriptor.
// A `writeChunk` other than 0 hands each write() call at most that many
// bytes, as if the kernel had written less than asked.
struct WriteHooks {
    WriteStep failAt = WriteStep::None;
    int error = EIO;
    std::size_t writeChunk = 0;
};

// Writes `bytes` as the whole new content of the file at `path`.
//
// Symlinks are followed (a dangling one too): the file they lead to is
// replaced and the links stay as they are. When that file is
// `protectedFile`, nothing is written and the result is IsProtectedFile.
// An existing regular file is replaced only when this user owns it
// (IsOthersFile otherwise) and its owner's write bit is set (IsReadOnly
// otherwise). The bits are read, not tried, so root is held to them too:
// a file cp could write only because it runs as root is left alone. A file
// of someone else's is refused even where its group may write it, because a
// replaced file becomes the writer's: in a shared directory like /tmp that
// would take another user's file.
// An existing regular file keeps its permission bits (and its owner and
// group where that is allowed); a new file gets 0666 less the umask.
// Devices, FIFOs and other non-regular files (also when a link leads to
// them, like /dev/stdout) are written in place, never replaced; a FIFO
// without a reader fails with ENXIO instead of waiting.
// Only when the directory refuses a temporary file (EACCES, EPERM, EROFS)
// but the existing target can be opened for writing is it rewritten in
// place, the one case where a failed write can cost the old content.
WriteResult writeReplacing(const std::string& path, std::string_view bytes,
                           const FileIdentity& protectedFile, const WriteHooks& hooks = {});

// Where a write to `path` lands once every symlink on the way is followed:
// the canonical directory, the name in it and the two joined; `error` is
// the errno when the path cannot be resolved (the file itself need not
// exist).
struct ResolvedPath {
    int error = 0;
    std::string dir, name, path;
};
ResolvedPath resolvePath(const std::string& path);

// Whether `path`, or a symlink on the way to its file, is a name in /proc:
// a descriptor such as /dev/stdin (a link to /proc/self/fd/0) that stands
// for whatever was given on standard input, a pipe or a file. Nothing to
// write a disk image back into, nor to put a backup beside.
bool reachedThroughDescriptor(const std::string& path);

// Whether writeReplacing would refuse the existing regular file at `path`
// (someone else's, or read-only), asked before a step that must not be
// taken for a write that cannot happen. Written when nothing stands in the
// way, or when the path cannot be resolved (the write itself then says why).
WriteStatus replacingRefusedAt(const std::string& path);
